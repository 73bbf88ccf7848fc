#include "game/program.h"

#include "game/Unit1.h"
#include "game/Unit2.h"
#include "game/Unit3.h"
#include "game/Unit6.h"
#include "game/pictures.h"

void CreateForms(ui::Application& app) {
  app.Initialize();
  app.Icon = &BuiltinPicture("icon");
  app.CreateForm(Form1);
  app.CreateForm(Form2);
  app.CreateForm(Form6);
  app.CreateForm(Form3);
}
