// A click's real path: the game as it runs (SDL host, the board shown, the
// other lanes moving) with lane 3's runner held still inside its catch zone.
// A second thread, as a second X client, clicks it with XTest; the program
// measures from the moment the click is sent to the X server to the moment
// the host has handed the changed pixels to it (present() returns after the
// X server has taken them), and, inside that, from the runner's click handler
// to the same moment. After each click the runner is put back.
//
// Usage: psohonba-click-latency [CLICKS]   (default 200)
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "game/Unit2.h"
#include "game/program.h"
#include "hosts/x11/x11_host.h"

// After the game's headers: Xlib's Button1 ... Button5 are macros.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace {

constexpr int kRunnerLeft = 300;  // inside lane 3's catch zone (200 to 369)

enum Phase : int { kReset, kReady, kClicked };

std::atomic<int> phase{kReset};
std::atomic<std::int64_t> sentAt{0};
std::atomic<bool> finished{false};
std::atomic<int> targetX{0}, targetY{0};  // the runner's centre on the screen

// Hands the board's pixels over as the SDL host does, then notes the time if
// they show a click's result.
class TimedHost : public host::x11::X11Host {
 public:
  void present(ui::Form& form, const std::vector<ui::Rect>& rects) override {
    host::x11::X11Host::present(form, rects);
    if (&form != Form2 || phase.load() != kClicked || Form2->Image15->Visible) return;
    const std::int64_t now = clockNow();
    total.push_back(now - sentAt.load());
    inProcess.push_back(now - handledAt);
    phase.store(kReset);
  }
  std::int64_t handledAt = 0;
  std::vector<std::int64_t> total, inProcess;
};

std::int64_t percentile(std::vector<std::int64_t> v, double p) {
  if (v.empty()) return 0;
  const std::size_t i = std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(i), v.end());
  return v[i];
}

void clicker() {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return;
  std::mt19937 rng(1);
  std::uniform_int_distribution<int> pause(20, 40);
  for (int n = 0; !finished.load();) {
    if (phase.load() != kReady) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      continue;
    }
    // Alternate between two points well apart, so that no two presses pair
    // into a double click.
    const int x = targetX.load() + (n++ % 2 ? 20 : -20), y = targetY.load();
    XTestFakeMotionEvent(d, DefaultScreen(d), x, y, CurrentTime);
    XSync(d, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(pause(rng)));
    XTestFakeButtonEvent(d, 1, True, CurrentTime);
    XTestFakeButtonEvent(d, 1, False, CurrentTime);
    sentAt.store(host::x11::X11Host::clockNow());
    phase.store(kClicked);
    XFlush(d);
  }
  XCloseDisplay(d);
}

}  // namespace

int main(int argc, char** argv) {
  const int clicks = argc > 1 ? std::atoi(argv[1]) : 200;
  if (clicks <= 0) {
    std::fprintf(stderr, "usage: %s [CLICKS]\n", argv[0]);
    return 2;
  }
  XInitThreads();
  try {
    TimedHost host;
    ui::Application app(host);
    if (!StartProgram(app, host::x11::X11Host::clockNow())) return 1;
    // Lane 3 stands still: its mover and the timers that would restart it
    // are off.
    Form2->Timer3->Enabled = false;
    Form2->Timer7->Enabled = false;
    Form2->Timer11->Enabled = false;
    ui::Image* runner = Form2->Image15;
    runner->Left = kRunnerLeft;
    const ui::NotifyEvent click = runner->OnClick;
    runner->OnClick = [&](ui::Object* s) {
      host.handledAt = host::x11::X11Host::clockNow();
      click(s);
    };
    // Puts the runner back, with the counters at 0 so that the hunt neither
    // ends nor covers the lane with its end picture.
    auto* reset = new ui::Timer(Form2, true, 50);
    reset->OnTimer = [&](ui::Object*) {
      if (static_cast<int>(host.total.size()) >= clicks) {
        finished.store(true);
        app.Terminate();
        return;
      }
      if (phase.load() != kReset) return;
      Catches = 0;
      LostChances = 0;
      Form2->Image21->Visible = false;
      Form2->Image18->Visible = false;
      runner->Left = kRunnerLeft;
      runner->Visible = true;
      phase.store(kReady);
    };
    // A click that went astray is given up after a second.
    auto* watchdog = new ui::Timer(Form2, true, 1000);
    std::size_t seen = 0;
    int stalls = 0;
    watchdog->OnTimer = [&](ui::Object*) {
      if (phase.load() == kClicked && host.total.size() == seen && ++stalls > 1) {
        std::fprintf(stderr, "click_latency: a click did not catch the runner\n");
        phase.store(kReset);
        stalls = 0;
      }
      seen = host.total.size();
      if (phase.load() != kClicked) stalls = 0;
    };

    app.start();
    Form2->Visible = true;
    app.flush();
    const ui::FrameExtents frame = Form2->frame();
    targetX = Form2->Left + frame.left + kRunnerLeft + runner->Width / 2;
    targetY = Form2->Top + frame.top + runner->Top + runner->Height / 2;
    std::thread t(clicker);
    host.runLoop(app);
    finished.store(true);
    t.join();

    if (host.total.empty()) {
      std::fprintf(stderr, "click_latency: no click reached the runner\n");
      return 1;
    }
    auto show = [](const char* what, const std::vector<std::int64_t>& v) {
      std::printf("  %-34s median %.3f ms  p99 %.3f ms  max %.3f ms\n", what, percentile(v, 0.5) / 1000.0,
                  percentile(v, 0.99) / 1000.0, *std::max_element(v.begin(), v.end()) / 1000.0);
    };
    std::printf("click on a runner, real path: %zu clicks\n", host.total.size());
    show("sent to the X server -> handed over", host.total);
    show("click handler -> handed over", host.inProcess);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "click_latency: %s\n", e.what());
    return 1;
  }
}
