/*
 * Builds the rules window in its constructor: a framed box holding nine labels, one for each line
 * of text. Nothing here changes them afterwards.
 */
#include "game/Unit6.h"

TForm6* Form6 = nullptr;

TForm6::TForm6(ui::Application& app) : ui::Form(app) {
  Caption = "Form6";
  Left = 190;
  Top = 112;
  SetOuterSize(357, 291);
  Color = ui::clBtnFace;
  Font = ui::Font("MS Sans Serif", 16, ui::fsItalic);
  AutoScroll = true;

  GroupBox1 = new ui::GroupBox(this);
  GroupBox1->SetBounds(0, 0, 345, 249);
  GroupBox1->Caption = "Jak na to?";
  GroupBox1->Color = ui::clBtnHighlight;

  // The lines are broken by hand; trailing blanks are part of the texts.
  static const char* const kLines[] = {
      "Jste novým zaměstnancem školní jídelny",
      "a tak musíte nachytat nějaké suroviny ",
      "na vepřovou kýtu. Pejsky chytáte stiskem ",
      "myši u jednotlivých nešťastníků. Nesmíte  ",
      "je nechat utéci, chytat příliš u stěny (to byste ",
      "se zamotali) a ani chytat za nějakou vidi-",
      "telnou bariérou - v těchto případech vám ",
      "ubude šance - pokud jich vyplácáte 11,",
      "máte smůlu. Za 8 úlovků vítězíte.",
  };
  // This table ties texts to members by position: kLines[i] goes to the label at the same index,
  // so both lists and the loop's bound must stay at nine.
  ui::Label** labels[] = {&Label1, &Label2, &Label3, &Label4, &Label5, &Label6, &Label7, &Label8, &Label9};
  for (int i = 0; i < 9; ++i) {
    ui::Label* l = new ui::Label(GroupBox1);
    // Tops run from 24 to 24 + 24 * 8 = 216, inside the box's height of 249.
    l->SetBounds(8, 24 + 24 * i, 0, 0);
    l->Caption = kLines[i];
    *labels[i] = l;
  }
}
