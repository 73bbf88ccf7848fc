// The Windows program's entry: creates the four windows and runs the event
// loop until the welcome window closes. It takes no arguments; with
// PSOHONBA_CLOCK=virtual (tests) the time moves only when a test says so.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "game/program.h"
#include "hosts/win32/win32_host.h"

int main() {
  try {
    const char* clock = std::getenv("PSOHONBA_CLOCK");
    host::win32::Win32Host host(clock && std::strcmp(clock, "virtual") == 0);
    ui::Application app(host);
    // Timers started while the windows are created count from now.
    app.setNow(host.now());
    try {
      CreateForms(app);
    } catch (const std::exception& e) {
      // Nothing has been shown yet: report and end.
      host.reportError(e.what());
      return 1;
    }
    return app.Run();
  } catch (const std::exception& e) {
    const std::string name = host::win32::utf8(host::win32::programName());
    std::fprintf(stderr, "%s: %s\n", name.c_str(), e.what());
    MessageBoxA(nullptr, e.what(), name.c_str(), MB_OK | MB_ICONERROR);
    return 1;
  }
}
