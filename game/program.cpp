#include "game/program.h"

#include "game/Unit1.h"
#include "game/Unit2.h"
#include "game/Unit3.h"
#include "game/Unit6.h"

void CreateForms(ui::Application& app) {
  app.Initialize();
  app.CreateForm(Form1);
  app.CreateForm(Form2);
  app.CreateForm(Form6);
  app.CreateForm(Form3);
}
