// Writes the fuzzer's starting inputs: a few played games (idle, a greedy
// player who wins, keyboard only, the window system's events, presses held
// across ticks, restarts while lanes are escaped, real-time steps, double
// clicks) and one input for each replay script given. Each input is played
// while it is written, so every rule is checked on it here already.
//   psohonba-fuzz-seeds OUT-DIR [SCRIPT...]
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/driver.h"
#include "game/Unit1.h"
#include "game/Unit2.h"
#include "game/Unit3.h"
#include "game/Unit6.h"
#include "tests/model.h"

namespace {

// Records an input while playing it.
class Recorder {
 public:
  Recorder() : session_(std::make_unique<fuzz::Session>()) {}

  void op(std::initializer_list<std::uint8_t> bytes) {
    const std::vector<std::uint8_t> v(bytes);
    bytes_.insert(bytes_.end(), v.begin(), v.end());
    if (session_->ended()) return;
    fuzz::Input in(v.data(), v.size());
    session_->step(in);
    if (in.pos() != v.size()) {
      std::fprintf(stderr, "psohonba-fuzz-seeds: event of %zu bytes read %zu\n", v.size(), in.pos());
      std::exit(1);
    }
  }
  static std::uint8_t code(fuzz::Op op, unsigned flag = 0) { return static_cast<std::uint8_t>(op | (flag << 4)); }

  // A click in the middle of an element of window `w` (0 Form1, 1 Form2,
  // 2 Form6, 3 Form3).
  void clickOn(unsigned w, ui::Control* c, fuzz::Op kind = fuzz::kClickAt) {
    op({code(kind, w), index(w, c), 128, 128});
  }
  void key(unsigned w, ui::Key k, bool shift = false) {
    op({code(fuzz::kKey, w), static_cast<std::uint8_t>(static_cast<unsigned>(k) | (shift ? 8u : 0u))});
  }
  void tick() { op({code(fuzz::kTick, 1)}); }
  void stepMs(unsigned ms) {
    while (ms > 0) {
      const unsigned n = ms > 255 ? 255 : ms;
      op({code(fuzz::kStep), static_cast<std::uint8_t>(n)});
      ms -= n;
    }
  }
  void press(unsigned w, int x, int y, bool release) {
    op({code(release ? fuzz::kReleaseRaw : fuzz::kPressRaw, w | 4), static_cast<std::uint8_t>(x & 0xff),
        static_cast<std::uint8_t>((x >> 8) & 0xff), static_cast<std::uint8_t>(y & 0xff),
        static_cast<std::uint8_t>((y >> 8) & 0xff)});
  }

  fuzz::Session& session() { return *session_; }
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

 private:
  static ui::Form* form(unsigned w) {
    ui::Form* const forms[] = {Form1, Form2, Form6, Form3};
    return forms[w & 3];
  }
  static std::uint8_t index(unsigned w, ui::Control* c) {
    const std::vector<ui::Control*> order = form(w)->stackingOrder();
    for (std::size_t i = 0; i < order.size(); ++i)
      if (order[i] == c) return static_cast<std::uint8_t>(i);
    std::fprintf(stderr, "psohonba-fuzz-seeds: element not found\n");
    std::exit(1);
  }

  std::unique_ptr<fuzz::Session> session_;
  std::vector<std::uint8_t> bytes_;
};

std::filesystem::path outDir;
int written = 0;

void save(const std::string& name, const std::function<void(Recorder&)>& play) {
  std::vector<std::uint8_t> bytes;
  {
    Recorder r;
    play(r);
    bytes = r.bytes();
  }
  std::ofstream f(outDir / ("seed-" + name), std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  ++written;
}

// Clicks every shown runner whose left lies in its lane's catch zone (as the
// model has the zones).
void catchWhatCanBeCaught(Recorder& r) {
  TForm2& b = *Form2;
  if (!b.Visible || b.Image21->Visible) return;
  for (int lane = 1; lane <= 4; ++lane) {
    ui::Control* runner = b.element(model::elementName(model::kRunners[lane - 1]));
    if (runner->Visible && model::inCatchZone(lane, runner->Left)) r.clickOn(1, runner);
  }
}

void builtIn() {
  using fuzz::Op;
  auto code = Recorder::code;

  // Nobody plays: the first hunt is lost alone, then restarted and lost
  // again behind the welcome window.
  save("idle", [&](Recorder& r) {
    for (int i = 0; i < 8; ++i) r.op({code(fuzz::kLongStep, 0), 30});
    r.clickOn(0, Form1->Button1);
    r.clickOn(1, Form2->Button1);
    for (int i = 0; i < 6; ++i) r.op({code(fuzz::kLongStep, 0), 30});
  });

  // A player who clicks every runner in its zone on every tick: wins, goes
  // on after the win, restarts, plays on, hides the board, shows it again
  // and ends the program.
  save("greedy", [&](Recorder& r) {
    r.clickOn(0, Form1->Button1);
    r.clickOn(1, Form2->Button1);
    for (int i = 0; i < 900 && !Form2->Image21->Visible; ++i) {
      r.tick();
      catchWhatCanBeCaught(r);
    }
    for (int i = 0; i < 300; ++i) r.tick();
    r.clickOn(1, Form2->Button1);
    for (int i = 0; i < 900 && !Form2->Image21->Visible; ++i) {
      r.tick();
      catchWhatCanBeCaught(r);
    }
    r.clickOn(1, Form2->Button5);
    r.op({code(fuzz::kLongStep, 0), 50});
    r.clickOn(0, Form1->Button1);
    r.op({code(fuzz::kStep, 0), 200});
    r.clickOn(0, Form1->Button2);
  });

  // The keyboard alone.
  save("keys", [&](Recorder& r) {
    for (ui::Key k : {ui::Key::Tab, ui::Key::Right, ui::Key::Down, ui::Key::Left, ui::Key::Up, ui::Key::Other})
      r.key(0, k);
    r.key(0, ui::Key::Tab, true);
    r.key(0, ui::Key::Tab);
    r.key(0, ui::Key::Space);  // "DO TOHO!": the board, focus on "Konec"
    r.key(1, ui::Key::Tab);
    r.key(1, ui::Key::Enter);  // "Znovu"
    r.stepMs(150);
    r.key(1, ui::Key::Tab);
    r.key(1, ui::Key::Space);  // "Konec"
    r.key(0, ui::Key::Right);
    r.key(0, ui::Key::Right);
    r.key(0, ui::Key::Enter);  // "Návod"
    for (ui::Key k : {ui::Key::Tab, ui::Key::Space, ui::Key::Enter, ui::Key::Left}) {
      r.key(2, k);
      r.key(3, k);
    }
    r.op({code(fuzz::kKey, 0), static_cast<std::uint8_t>(static_cast<unsigned>(ui::Key::Space) | 16)});
    r.stepMs(255);
    r.op({code(fuzz::kKey, 0), static_cast<std::uint8_t>(static_cast<unsigned>(ui::Key::Space) | 32)});
    r.key(0, ui::Key::Left);
    r.key(0, ui::Key::Enter);  // "Konec": the end
  });

  // The window system: the instructions window shown, shrunk (scroll bars),
  // scrolled by presses on the bars, moved, minimised, restored, closed;
  // the board resized and closed; the welcome window closed at the end.
  save("windows", [&](Recorder& r) {
    r.clickOn(0, Form1->Button3);
    r.op({code(fuzz::kWindow, 2), 1, 40, 30});  // resize to 120 x 90
    for (int y : {5, 40, 80, 86}) {
      r.press(2, 112, y, false);
      r.stepMs(20);
      r.press(2, 112, y + 3, true);
    }
    for (int x : {5, 60, 100}) {
      r.press(2, x, 84, false);
      r.press(2, x + 20, 84, true);
    }
    r.op({code(fuzz::kWindow, 2), 2, 100, 100});
    r.op({code(fuzz::kWindow, 2), 3, 1, 0});
    r.clickOn(0, Form1->Button3);
    r.op({code(fuzz::kWindow, 2), 3, 0, 0});
    r.op({code(fuzz::kWindow, 2), 1, 200, 200});
    r.op({code(fuzz::kWindow, 2), 4, 0, 0});
    r.op({code(fuzz::kMove, 2), 0, 128, 128});
    r.op({code(fuzz::kWindow, 2), 5, 0, 0});
    r.op({code(fuzz::kWindow, 2), 0, 0, 0});
    r.clickOn(0, Form1->Button1);
    r.op({code(fuzz::kWindow, 1), 1, 50, 40});
    r.op({code(fuzz::kMove, 1), 2, 128, 128});
    r.op({code(fuzz::kWindow, 1), 1, 0, 0});
    r.stepMs(250);
    r.op({code(fuzz::kWindow, 1), 1, 160, 122});
    r.op({code(fuzz::kWindow, 1), 0, 0, 0});
    r.op({code(fuzz::kWindow, 0), 1, 30, 20});
    r.op({code(fuzz::kWindow, 0), 4, 0, 0});
    r.op({code(fuzz::kWindow, 0), 0, 0, 0});  // close request: the end
  });

  // Presses on runners held across ticks and released where the press was.
  save("held", [&](Recorder& r) {
    r.clickOn(0, Form1->Button1);
    r.clickOn(1, Form2->Button1);
    TForm2& b = *Form2;
    for (ui::Image* runner : {b.Image2, b.Image3, b.Image15, b.Image16}) {
      for (int i = 0; i < 40 && !runner->Visible; ++i) r.tick();
      r.clickOn(1, runner, fuzz::kPressAt);
      for (int i = 0; i < 6; ++i) r.op({code(fuzz::kStepRound, 0)});
      r.op({code(fuzz::kReleaseAt, 1 | 4), 0, 0, 0});
    }
    r.clickOn(1, b.Button5, fuzz::kPressAt);
    r.op({code(fuzz::kStep, 0), 100});
    r.op({code(fuzz::kReleaseAt, 1 | 4), 0, 0, 0});
  });

  // Restarts while lane 1 and lane 2 are escaped: the hidden runners step
  // on past their walls until their escape returns.
  save("escaped-restarts", [&](Recorder& r) {
    r.clickOn(0, Form1->Button1);
    r.clickOn(1, Form2->Button1);
    for (int i = 0; i < 400 && !Form2->Timer5->Enabled; ++i) r.tick();
    for (int i = 0; i < 12; ++i) {
      r.clickOn(1, Form2->Button1);
      r.op({code(fuzz::kStepRound, 0)});
    }
    for (int i = 0; i < 400 && !Form2->Timer6->Enabled; ++i) r.tick();
    for (int i = 0; i < 12; ++i) {
      r.clickOn(1, Form2->Button1);
      r.op({code(fuzz::kTick, 1)});
    }
    r.op({code(fuzz::kLongStep, 0), 100});
  });

  // The real-time loop's steps, coarse and fine, with clicks between.
  save("real-time", [&](Recorder& r) {
    r.clickOn(0, Form1->Button1);
    r.clickOn(1, Form2->Button1);
    for (unsigned d : {1u, 999u, 2001u, 20000u, 3u, 60000u, 1999u, 2000u}) {
      r.op({code(fuzz::kRealStep, 0), static_cast<std::uint8_t>(d & 0xff), static_cast<std::uint8_t>(d >> 8)});
      catchWhatCanBeCaught(r);
    }
  });

  // Regressions of the late-tick rule: on the real clock a tick that comes
  // late runs at the time it is delivered, and a timer it starts counts from
  // then. The stalls fall while runners step up to their walls (the tick
  // that passes the wall starts the escape's return late) and while a
  // catch's return is pending (its late tick brings the runner back and
  // starts its lane again).
  auto stall = [&](Recorder& r, unsigned us50) {
    r.op({code(fuzz::kRealStep, 0), static_cast<std::uint8_t>(us50 & 0xff), static_cast<std::uint8_t>(us50 >> 8)});
  };
  save("stall-near-wall", [&](Recorder& r) {
    r.clickOn(0, Form1->Button1);
    r.clickOn(1, Form2->Button1);
    for (int i = 0; i < 60; ++i) stall(r, 2000 + 1700u * static_cast<unsigned>(i % 7));  // 0.1 to 0.61 s
    for (int i = 0; i < 12; ++i) stall(r, 30000 + 2900u * static_cast<unsigned>(i));     // 1.5 to 3.1 s
  });
  save("stall-catch-return", [&](Recorder& r) {
    r.clickOn(0, Form1->Button1);
    r.clickOn(1, Form2->Button1);
    for (int i = 0; i < 40; ++i) {
      stall(r, 1000 + 130u * static_cast<unsigned>(i));  // 50 to 310 ms
      catchWhatCanBeCaught(r);
      stall(r, 4000 + 900u * static_cast<unsigned>(i % 9));  // 0.2 to 0.56 s, the returns pending
    }
  });

  // Double clicks on runners, buttons and bare windows.
  save("double", [&](Recorder& r) {
    r.op({code(fuzz::kDouble, 0), 7, 128, 128});
    r.clickOn(0, Form1->Button1);
    TForm2& b = *Form2;
    for (int i = 0; i < 80; ++i) {
      r.tick();
      for (ui::Image* runner : {b.Image2, b.Image3, b.Image15, b.Image16})
        if (runner->Visible && i % 5 == 0) r.clickOn(1, runner, fuzz::kDouble);
    }
    r.clickOn(1, b.Button1, fuzz::kDouble);
    r.op({code(fuzz::kDouble, 3), 0, 10, 10});
  });
}

// A replay script (T click|press|release FORM X Y, T key FORM KEY,
// T state) as an input: the same events at the same times.
bool fromScript(const std::filesystem::path& path) {
  std::ifstream f(path);
  if (!f) return false;
  std::vector<std::string> lines;
  for (std::string l; std::getline(f, l);) lines.push_back(l);
  save("script-" + path.stem().string(), [&](Recorder& r) {
    const char* const forms[] = {"Form1", "Form2", "Form6", "Form3"};
    const char* const keys[] = {"tab", "left", "right", "up", "down", "space", "enter"};
    long long now = 0;
    for (const std::string& line : lines) {
      std::istringstream in(line);
      std::string first, event, form;
      if (!(in >> first) || first[0] == '#' || !(in >> event)) continue;
      long long t = 0;
      try {
        t = std::stoll(first);
      } catch (const std::exception&) {
        continue;
      }
      if (t > now) {
        long long d = t - now;
        while (d >= 100) {
          const long long n = d / 100 > 256 ? 256 : d / 100;
          r.op({Recorder::code(fuzz::kLongStep), static_cast<std::uint8_t>(n - 1)});
          d -= n * 100;
        }
        r.stepMs(static_cast<unsigned>(d));
        now = t;
      }
      if (event == "state" || !(in >> form)) continue;
      unsigned w = 4;
      for (unsigned i = 0; i < 4; ++i)
        if (form == forms[i]) w = i;
      if (w == 4) continue;
      if (event == "key") {
        std::string k;
        in >> k;
        const bool shift = k == "backtab";
        if (shift) k = "tab";
        for (unsigned i = 0; i < 7; ++i)
          if (k == keys[i]) r.key(w, static_cast<ui::Key>(i), shift);
      } else {
        int x = 0, y = 0;
        if (!(in >> x >> y)) continue;
        if (event != "release") r.press(w, x, y, false);
        if (event != "press") r.press(w, x, y, true);
      }
    }
  });
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUT-DIR [SCRIPT...]\n", argv[0]);
    return 2;
  }
  outDir = argv[1];
  std::filesystem::create_directories(outDir);
  builtIn();
  for (int i = 2; i < argc; ++i)
    if (!fromScript(argv[i])) std::fprintf(stderr, "psohonba-fuzz-seeds: cannot read %s\n", argv[i]);
  std::printf("psohonba-fuzz-seeds: %d inputs written to %s\n", written, outDir.string().c_str());
  return 0;
}
