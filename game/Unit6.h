// The instructions window: nine lines of rules in the framed box
// "Jak na to?". No handlers: it is shown by "Návod" and hidden by its close
// box.
#pragma once

#include "ui/application.h"

class TForm6 : public ui::Form {
 public:
  explicit TForm6(ui::Application& app);

  ui::GroupBox* GroupBox1;
  ui::Label* Label1;
  ui::Label* Label2;
  ui::Label* Label3;
  ui::Label* Label4;
  ui::Label* Label5;
  ui::Label* Label6;
  ui::Label* Label7;
  ui::Label* Label8;
  ui::Label* Label9;
};

extern TForm6* Form6;
