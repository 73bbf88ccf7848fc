// The welcome window: the game's title, the pot animation, three texts and
// the buttons "DO TOHO!" (show the board), "Konec" (end) and "Návod"
// (instructions). It is the main window: closing it ends the program.
#pragma once

#include "ui/application.h"

class TForm1 : public ui::Form {
 public:
  explicit TForm1(ui::Application& app);

  ui::Button* Button1;
  ui::Label* Label1;
  ui::Image* Image1;
  ui::Timer* Timer1;
  ui::Timer* Timer2;
  ui::Image* Image2;
  ui::Button* Button2;
  ui::Button* Button3;
  ui::Label* Label2;
  ui::Label* Label3;
  ui::Label* Label4;

  void Timer1Timer(ui::Object* Sender);
  void Timer2Timer(ui::Object* Sender);
  void Button1Click(ui::Object* Sender);
  void Button2Click(ui::Object* Sender);
  void Button3Click(ui::Object* Sender);
};

extern TForm1* Form1;
