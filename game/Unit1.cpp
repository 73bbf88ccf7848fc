#include "game/Unit1.h"

#include "game/Unit2.h"
#include "game/Unit6.h"
#include "game/builtin_pictures.h"

TForm1* Form1 = nullptr;

TForm1::TForm1(ui::Application& app) : ui::Form(app) {
  Caption = "Vítejte ve frontě";
  Left = 284;
  Top = 195;
  ClientWidth = 358;
  ClientHeight = 167;
  Color = ui::clMoneyGreen;
  Font = ui::Font("MS Sans Serif", 11);
  BorderIcons = 0;

  // Elements in stacking order; the push buttons lie above all of them.
  Label1 = new ui::Label(this);
  Label1->SetBounds(24, 8, 0, 0);
  Label1->Font = ui::Font("MS Serif", 32, ui::fsItalic | ui::fsUnderline, ui::clPurple);
  Label1->Caption = "Psohonba";

  Image1 = new ui::Image(this);
  Image1->SetBounds(0, 40, 145, 105);
  Image1->Picture = &BuiltinPicture("Form1_Image1");
  Image1->Transparent = true;

  Image2 = new ui::Image(this);
  Image2->SetBounds(0, 40, 145, 105);
  Image2->Picture = &BuiltinPicture("Form1_Image2");
  Image2->Transparent = true;
  Image2->Visible = false;

  Label2 = new ui::Label(this);
  Label2->SetBounds(152, 48, 0, 0);
  Label2->Font = ui::Font("MS Sans Serif", 19, ui::fsBold);
  Label2->Caption = "Připravte si žaludky";

  Label3 = new ui::Label(this);
  Label3->SetBounds(208, 80, 0, 0);
  Label3->Font = ui::Font("MS Sans Serif", 16, ui::fsItalic, ui::clPurple);
  Label3->Caption = "Začínáme!!!!";

  Label4 = new ui::Label(this);
  Label4->SetBounds(208, 112, 0, 0);
  Label4->Font = ui::Font("Small Fonts", 19, ui::fsBold | ui::fsItalic, ui::clRed);
  Label4->Transparent = true;
  Label4->Caption = "Verze 1.1";

  Button1 = new ui::Button(this);
  Button1->SetBounds(200, 136, 129, 25);
  Button1->Caption = "DO TOHO!";
  Button1->TabOrder = 0;
  Button1->OnClick = [this](ui::Object* s) { Button1Click(s); };

  Button2 = new ui::Button(this);
  Button2->SetBounds(0, 144, 75, 25);
  Button2->Caption = "Konec";
  Button2->TabOrder = 1;
  Button2->OnClick = [this](ui::Object* s) { Button2Click(s); };

  Button3 = new ui::Button(this);
  Button3->SetBounds(72, 144, 75, 25);
  Button3->Caption = "Návod";
  Button3->TabOrder = 2;
  Button3->OnClick = [this](ui::Object* s) { Button3Click(s); };

  Timer1 = new ui::Timer(this, true, 1000);
  Timer1->OnTimer = [this](ui::Object* s) { Timer1Timer(s); };
  Timer2 = new ui::Timer(this, false, 1000);
  Timer2->OnTimer = [this](ui::Object* s) { Timer2Timer(s); };
}

// The pot animation: each tick swaps the frames and hands over to the other
// timer, so exactly one frame shows and exactly one timer runs.
void TForm1::Timer1Timer(ui::Object*) {
  Image1->Visible = false;
  Image2->Visible = true;
  Timer1->Enabled = false;
  Timer2->Enabled = true;
}

void TForm1::Timer2Timer(ui::Object*) {
  Image1->Visible = true;
  Image2->Visible = false;
  Timer2->Enabled = false;
  Timer1->Enabled = true;
}

// The hunt has been running on the hidden board since start-up; "DO TOHO!"
// only lets the player see it, so a late player finds it far along or over
// and starts a new one with "Znovu".
void TForm1::Button1Click(ui::Object*) { Form2->Visible = true; }

// The welcome window is the main window: closing it is what ends the
// program, taking the other windows with it.
void TForm1::Button2Click(ui::Object*) { Close(); }

void TForm1::Button3Click(ui::Object*) { Form6->Visible = true; }
