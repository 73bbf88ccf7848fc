/*
 * Gives the blank window its caption, place, size and font; it has no controls.
 */
#include "game/Unit3.h"

TForm3* Form3 = nullptr;

TForm3::TForm3(ui::Application& app) : ui::Form(app) {
  Caption = "Form3";
  Left = 192;
  Top = 107;
  SetOuterSize(544, 375);
  Color = ui::clBtnFace;
  Font = ui::Font("MS Sans Serif", 11);
  AutoScroll = true;
}
