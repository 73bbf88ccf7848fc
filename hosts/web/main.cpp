// The web page's entry, psohonba_start, which the page calls once the
// runtime is ready: creates the four windows and shows the welcome window;
// the page then calls back (web_host.cpp). When the welcome window
// closes, the program is taken down and the page says that the game has
// ended; its button starts the program anew in the same module, as a fresh
// start of the desktop program would (every window created again, the hunt
// from its beginning).
#include <emscripten.h>

#include <exception>
#include <memory>

#include "game/Unit2.h"
#include "game/program.h"
#include "hosts/web/web_host.h"
#include "ui/application.h"

// Each calls the function of the page's Desktop that it names; desktop.js
// writes the declaration above it (tests/web/test_wire.js).
// clang-format off
EM_JS(int, page_virtual_clock, (), { return Desktop.virtualClock() ? 1 : 0; });
EM_JS(int, page_timer_capacity, (), { return Desktop.timerCapacity(); });
EM_JS(void, page_ended, (), { Desktop.ended(); });
// clang-format on

namespace {

// The program outlives main: the page runs it between its callbacks.
host::web::WebHost* page = nullptr;
std::unique_ptr<ui::Application> app;

void end() {
  // Called at the end of the last pass, outside every handler.
  app.reset();
  page->removeWindows();
  page_ended();
}

}  // namespace

// Page: call('start'), once the runtime is ready and again for each new game.
extern "C" EMSCRIPTEN_KEEPALIVE void psohonba_start() {
  if (app) return;
  if (!page) {
    page = new host::web::WebHost(page_virtual_clock() != 0);
    page->onTerminated(end);
  }
  app = std::make_unique<ui::Application>(*page);
  if (const int capacity = page_timer_capacity(); capacity >= 0) app->timers().setCapacity(capacity);
  if (!StartProgram(*app, page->now())) {
    // Reported; nothing has been shown, and the program has ended.
    app.reset();
    page_ended();
    return;
  }
  // A touch screen is filled by the board.
  page->fitScreenTo(*Form2);
  app->Run();
}
