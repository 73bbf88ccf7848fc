// The desktop program's entry: opens the display and runs the program on the
// SDL2 + X11 host until the welcome window closes. It takes no arguments;
// tests may limit its timers (PSOHONBA_TIMERS, hosts/common/timer_limit.h).
// Started again by itself, it shows an error box instead.
#include <malloc.h>

#include <cstdlib>
#include <exception>
#include <optional>

#include "game/program.h"
#include "hosts/common/program_name.h"
#include "hosts/common/timer_limit.h"
#include "hosts/x11/x11_host.h"

int main() {
  // Started again to show an error box (X11Host::reportError).
  if (const std::optional<int> box = host::x11::X11Host::showErrorBox()) return *box;
  // Pixel buffers of large windows come straight from the system and go
  // back to it when freed; by default the C library would raise this limit
  // after the first such buffer and keep later ones on its heap, so that a
  // window made huge for a moment would hold memory for the rest of the run.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
  try {
    host::x11::X11Host host;
    return RunProgram(host, host::x11::X11Host::clockNow(),
                      [](ui::Application& app) { host::limitTimers(app, std::getenv(host::kTimerLimitEnv)); });
  } catch (const std::exception& e) {
    // No display, or the screen cannot show the game.
    host::printMessage(e.what());
    return 1;
  }
}
