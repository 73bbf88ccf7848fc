// The program's entry: opens the display, creates the four windows and runs
// the event loop until the welcome window closes. It takes no arguments and
// reads nothing.
#include <malloc.h>

#include <cstdio>
#include <exception>

#include "game/program.h"
#include "host/sdl_host.h"

int main() {
  // Pixel buffers of large windows come straight from the system and go
  // back to it when freed; by default the C library would raise this limit
  // after the first such buffer and keep later ones on its heap, so that a
  // window made huge for a moment would hold memory for the rest of the run.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
  try {
    host::SdlHost host;
    ui::Application app(host);
    // Timers started while the windows are created count from now.
    app.setNow(host::SdlHost::clockNow());
    try {
      CreateForms(app);
    } catch (const std::exception& e) {
      // Nothing has been shown yet: report and end.
      host.reportError(e.what());
      return 1;
    }
    return app.Run();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", host::programName().c_str(), e.what());
    return 1;
  }
}
