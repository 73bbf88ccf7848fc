/*
 * Runs the program's start-up and then its event loop on a given host. StartProgram turns an
 * exception from CreateForms into a reported error and false, which RunProgram turns into exit
 * code 1 without entering the loop.
 */
#include "game/program.h"

#include <exception>

#include "game/Unit1.h"
#include "game/Unit2.h"
#include "game/Unit3.h"
#include "game/Unit6.h"
#include "game/builtin_pictures.h"

void CreateForms(ui::Application& app) {
  app.Initialize();
  app.Icon = &BuiltinPicture("icon");
  app.CreateForm(Form1);
  app.CreateForm(Form2);
  app.CreateForm(Form6);
  app.CreateForm(Form3);
}

bool StartProgram(ui::Application& app, std::int64_t now) {
  app.setNow(now);
  try {
    CreateForms(app);
  } catch (const std::exception& e) {
    // The program ends: nothing that arrives while the failure is reported
    // reaches its half-made windows.
    app.Terminate();
    app.reportError(e.what());
    return false;
  }
  return true;
}

int RunProgram(ui::Host& host, std::int64_t now, const std::function<void(ui::Application&)>& started) {
  ui::Application app(host);
  if (!StartProgram(app, now)) return 1;
  // The default argument is an empty function, and calling that would throw.
  if (started) started(app);
  return app.Run();
}
