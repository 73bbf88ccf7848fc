#include "fuzz/driver.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <stdexcept>

#include "game/Unit1.h"
#include "game/Unit2.h"
#include "game/Unit3.h"
#include "game/Unit6.h"
#include "game/program.h"
#include "game/state.h"
#include "tests/model_bridge.h"

namespace fuzz {

namespace {

constexpr long kNoValue = -999999999;

const char* const kWindowNames[] = {"Form1", "Form2", "Form6", "Form3"};
const char* const kKeyNames[] = {"tab", "left", "right", "up", "down", "space", "enter", "other"};

std::string timeText(std::int64_t us) {
  char buf[48];
  if (us % 1000 == 0)
    std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(us / 1000));
  else
    std::snprintf(buf, sizeof buf, "%lld.%03lld", static_cast<long long>(us / 1000), static_cast<long long>(us % 1000));
  return buf;
}

}  // namespace

// What the checks remember between events.
struct Session::Watch {
  // The counters as the handlers left them.
  std::int32_t catches = 0;
  std::int32_t lost = 0;
  // Elements that, once shown, stay shown until the restart, and whether a
  // restart ran since they were last looked at.
  std::vector<ui::Control*> sticky;
  std::vector<bool> shown;
  bool restarted = false;
  int depth = 0;
  // Whether the model follows the event being delivered: a handler that
  // pushes a button during any other event was pushed from the keyboard.
  bool mouseEvent = false;
};

Session::Session() : app_(std::make_unique<ui::Application>(host_)), watch_(std::make_unique<Watch>()) {
  if (!StartProgram(*app_, 0)) throw std::runtime_error(host_.errors.back());
  TForm2& b = *Form2;
  watch_->sticky = {b.Image4, b.Image13, b.Image17, b.Image20, b.Image5,  b.Image6,
                    b.Image7, b.Image8,  b.Image9,  b.Image10, b.Image11, b.Image21};
  watch_->shown.assign(watch_->sticky.size(), false);
  wrapHandlers();
  app_->start();
  app_->flush();
  check("start-up", true);
  compare("start-up");
}

Session::~Session() {
  app_.reset();
  Form1 = nullptr;
  Form2 = nullptr;
  Form6 = nullptr;
  Form3 = nullptr;
}

bool Session::ended() const { return app_->terminated(); }

namespace {
// PSOHONBA_FUZZ_TRACE=2: the board's state before each event as well.
bool traceStates() {
  static const bool states = [] {
    const char* env = std::getenv("PSOHONBA_FUZZ_TRACE");
    return env && std::string(env) == "2";
  }();
  return states;
}
}  // namespace

void Session::note(const std::string& event) {
  trace_.push_back({app_->now(), nullptr, event});
  if (traceStates() && Form2) trace_.back().text += "    [" + BoardState(app_->now() / 1000) + "]";
}

void Session::noteHandler(const char* name) {
  trace_.push_back({app_->now(), name, {}});
  if (traceStates() && Form2) trace_.back().text = "    [" + BoardState(app_->now() / 1000) + "]";
}

std::vector<std::string> Session::trace() const {
  std::vector<std::string> out;
  out.reserve(trace_.size());
  for (const Entry& e : trace_)
    out.push_back(timeText(e.time) + (e.handler ? std::string("   handler ") + e.handler : std::string(" ")) + e.text);
  return out;
}

void Session::broken(const std::string& rule) {
  std::fprintf(stderr, "\npsohonba-fuzz: RULE BROKEN: %s\n", rule.c_str());
  std::fprintf(stderr, "board: %s\n", BoardState(app_->now() / 1000).c_str());
  std::fprintf(stderr, "events (time in ms from the windows' creation):\n");
  const std::vector<std::string> lines = trace();
  const std::size_t from = lines.size() > 400 ? lines.size() - 400 : 0;
  for (std::size_t i = from; i < lines.size(); ++i) std::fprintf(stderr, "  %s\n", lines[i].c_str());
  std::fflush(stderr);
  std::abort();
}

// Every handler of the windows runs inside a check of what it may change.
// What the lanes do with the counters and the runners the model checks;
// here only which handlers may count at all, and that none runs inside
// another or lets a failure out.
void Session::wrapHandlers() {
  enum Kind { kCounts, kRestart, kOther };
  struct Bound {
    ui::NotifyEvent* event;
    Kind kind;
    std::string name;
  };
  TForm1& w = *Form1;
  TForm2& b = *Form2;
  std::vector<Bound> handlers;
  const auto timers = b.timers();
  for (std::size_t i = 0; i < timers.size(); ++i)
    handlers.push_back({&timers[i]->OnTimer, kCounts, "Form2.Timer" + std::to_string(i + 1) + "Timer"});
  for (const model::Element runner : model::kRunners) {
    const std::string name = model::elementName(runner);
    handlers.push_back({&b.element(name)->OnClick, kCounts, "Form2." + name + "Click"});
  }
  handlers.push_back({&b.Button1->OnClick, kRestart, "Form2.Button1Click"});
  handlers.push_back({&b.Button5->OnClick, kOther, "Form2.Button5Click"});
  handlers.push_back({&w.Timer1->OnTimer, kOther, "Form1.Timer1Timer"});
  handlers.push_back({&w.Timer2->OnTimer, kOther, "Form1.Timer2Timer"});
  handlers.push_back({&w.Button1->OnClick, kOther, "Form1.Button1Click"});
  handlers.push_back({&w.Button2->OnClick, kOther, "Form1.Button2Click"});
  handlers.push_back({&w.Button3->OnClick, kOther, "Form1.Button3Click"});
  for (const Bound& h : handlers) {
    if (!*h.event) broken("no handler bound: " + h.name);
    ui::NotifyEvent original = *h.event;
    const Kind kind = h.kind;
    const bool button = h.name.find("Button") != std::string::npos;
    // The names live as long as the session, for the trace.
    const char* const name = names_.emplace_back(h.name).c_str();
    *h.event = [this, original, kind, button, name](ui::Object* sender) {
      Watch& wt = *watch_;
      if (wt.depth++ != 0) broken(std::string(name) + " runs inside another handler");
      if (Catches != wt.catches || LostChances != wt.lost)
        broken(std::string("the counters changed outside a handler, found before ") + name);
      const std::int32_t c0 = Catches, l0 = LostChances;
      noteHandler(name);
      try {
        original(sender);
      } catch (const std::exception& e) {
        broken(std::string(name) + " raised a failure: " + e.what());
      }
      const std::int32_t dc = Catches - c0, dl = LostChances - l0;
      auto expect = [&](bool ok, const char* what) {
        if (!ok)
          broken(std::string(name) + ": " + what + " (catches " + std::to_string(c0) + " -> " +
                 std::to_string(Catches) + ", lost chances " + std::to_string(l0) + " -> " +
                 std::to_string(LostChances) + ")");
      };
      switch (kind) {
        case kCounts:
          expect(dc >= 0 && dl >= 0 && dc + dl <= 1, "counted more than one catch or lost chance");
          break;
        case kRestart:
          expect(Catches == 0 && LostChances == 0, "the restart did not clear the counters");
          wt.restarted = true;
          reached_.restarted = true;
          break;
        case kOther:
          expect(dc == 0 && dl == 0, "a handler that counts nothing changed a counter");
          break;
      }
      wt.catches = Catches;
      wt.lost = LostChances;
      --wt.depth;
      if (dc > 0) reached_.caught = true;
      if (button && !wt.mouseEvent) reached_.keyPushed = true;
      check(name, false);
    };
  }
}

void Session::check(const char* when, bool betweenEvents) {
  Watch& wt = *watch_;
  // Messages are put together only when a rule is broken: the checks run
  // after every tick.
  auto rule = [&](bool ok, const char* what, const char* subject = "", long value = kNoValue) {
    if (ok) return;
    char number[32] = "";
    if (value != kNoValue) std::snprintf(number, sizeof number, " %ld", value);
    broken(std::string(subject) + what + number + " [after " + when + "]");
  };
  ui::Application& app = *app_;
  if (!host_.errors.empty()) broken("the UI reported an error: " + host_.errors.front() + " [after " + when + "]");

  // The counters: never negative, and changed by handlers only.
  rule(Catches >= 0 && LostChances >= 0, "a counter is negative");
  rule(Catches == wt.catches && LostChances == wt.lost, "the counters changed outside a handler");

  // The timer service agrees with the timers' flags, and nothing is overdue
  // between events.
  int running = 0;
  TForm1& w = *Form1;
  TForm2& b = *Form2;
  std::vector<ui::Timer*> timers = {w.Timer1, w.Timer2};
  for (ui::Timer* t : b.timers()) timers.push_back(t);
  for (ui::Timer* t : timers) {
    rule(t->Enabled.get() == t->schedule().running, "a timer's enabled flag and the timer service disagree");
    if (t->schedule().running) {
      ++running;
      if (betweenEvents) rule(t->schedule().due > app.now(), "a due tick was not delivered");
    }
  }
  rule(running == app.timers().running(), "the timer service miscounts its running timers");

  // The welcome window: one pot frame, one animation timer, matching.
  rule(w.Image1->Visible.get() != w.Image2->Visible.get(), "Form1 does not show exactly one pot frame");
  rule(w.Timer1->Enabled.get() != w.Timer2->Enabled.get(), "Form1 does not run exactly one of Timer1, Timer2");
  rule(w.Image1->Visible.get() == w.Timer1->Enabled.get(), "Form1's shown frame and running timer do not match");
  rule(!Form3->Visible, "Form3 was shown");
  rule(w.Visible || app.terminated(), "the welcome window was hidden while the program runs");

  // Tally icons: the shown ones are always the first ones.
  ui::Image* const tally[] = {b.Image5, b.Image6, b.Image7, b.Image8, b.Image9, b.Image10, b.Image11};
  for (int i = 1; i < 7; ++i)
    rule(!tally[i]->Visible || tally[i - 1]->Visible, "a tally icon shown without the one before it: icon", "", i + 1);

  // Escape markers, tally icons and the end picture are hidden only by the
  // restart.
  for (std::size_t i = 0; i < wt.sticky.size(); ++i) {
    const bool now = wt.sticky[i]->Visible;
    rule(now || !wt.shown[i] || wt.restarted,
         "an escape marker, tally icon or the end picture hidden by other than the restart: watched element", "",
         static_cast<long>(i));
    wt.shown[i] = now;
  }
  wt.restarted = false;
}

// The board against the model: counters, shown elements, the lefts of the
// runners and markers, the timers and their due times, the captions and the
// message label's colour, the board shown or hidden; and whether the
// instructions are shown and the program has ended.
void Session::compare(const char* when) {
  const model::Snapshot game = model_bridge::gameSnapshot();
  const bool ended = app_->terminated();
  if (hunt_.state() == game && hunt_.ended() == ended && hunt_.instructionsShown() == Form6->Visible.get()) return;
  const long long t = app_->now() / 1000;
  broken(std::string("the game and the model disagree [after ") + when + "]\nmodel: " + hunt_.state().full(t) +
         " instructions=" + (hunt_.instructionsShown() ? "shown" : "hidden") + (hunt_.ended() ? " ended" : "") +
         "\ngame:  " + game.full(t) + " instructions=" + (Form6->Visible ? "shown" : "hidden") +
         (ended ? " ended" : ""));
}

ui::Form* Session::window(unsigned index) const {
  switch (index & 3) {
    case 0:
      return Form1;
    case 1:
      return Form2;
    case 2:
      return Form6;
    default:
      return Form3;
  }
}

// A point on or just around one of the window's elements, chosen by the
// input; a window without elements gets a point anywhere near its client
// area.
ui::Point Session::pointOn(ui::Form& form, Input& in) {
  const std::uint8_t e = in.byte(), ox = in.byte(), oy = in.byte();
  const std::vector<ui::Control*> controls = form.stackingOrder();
  if (controls.empty()) return {ox * 3 - 16, oy * 3 - 16};
  const ui::Rect r = controls[e % controls.size()]->formRect();
  return {r.x + ox * (r.w + 8) / 256 - 4, r.y + oy * (r.h + 8) / 256 - 4};
}

// Time. The model follows both of the layer's rules for ticks: on the
// virtual clock each tick runs at its own due time, and the board is
// compared after every tick time; on the real clock (the host's loop) a late
// tick runs when it is delivered, so the timers it starts count from then,
// and a timer more than an interval behind ticks once and keeps its phase.
// The model is held to that rule too rather than compared only on virtual
// time: the real loop is where the program runs.
void Session::advance(std::int64_t us, bool realTime) {
  ui::Application& app = *app_;
  if (us > kMaxTime) us = std::max(app.now(), kMaxTime);
  if (us < app.now()) us = app.now();
  note(std::string(realTime ? "run-due-timers-to " : "advance-to ") + timeText(us));
  if (realTime) {
    app.runDueTimers(us);
    hunt_.runDueTimers(us);
    compare("a real-time step");
    return;
  }
  for (std::optional<std::int64_t> due; (due = app.nextDue()) && *due <= us;) {
    app.advanceTo(*due);
    hunt_.advanceTo(*due);
    compare("the ticks of one time");
  }
  app.advanceTo(us);
  hunt_.advanceTo(us);
}

// Presses and releases go to the game and to the model alike; the model
// is told how large the labels stand, which it does not work out itself.
// Form3 is never shown, so the model has no name for it: it takes no press.
void Session::press(ui::Form& form, ui::Point p) {
  const std::optional<model::Window> w = model_bridge::modelWindow(form);
  if (w) model_bridge::tellLabelSizes(hunt_, *w);
  watch_->mouseEvent = true;
  app_->mouseDown(form, p.x, p.y);
  watch_->mouseEvent = false;
  if (w) hunt_.press(*w, p.x, p.y);
}

void Session::release(ui::Form& form, ui::Point p) {
  watch_->mouseEvent = true;
  app_->mouseUp(form, p.x, p.y);
  watch_->mouseEvent = false;
  if (const auto w = model_bridge::modelWindow(form)) hunt_.release(*w, p.x, p.y);
}

// Keys: the window's focus decides which push button Space and Enter go to;
// the model does not follow the focus (Tab, the arrows, presses on buttons,
// activation), so it is told which button has it as each key comes. The
// other keys reach no button.
void Session::keyDown(ui::Form& form, ui::Key key, bool shift) {
  const std::optional<model::Button> b = model_bridge::focusedButton(form);
  app_->keyDown(form, key, shift);
  if (b && key == ui::Key::Space) hunt_.keyDown(*b, model::Key::Space);
  if (b && key == ui::Key::Enter) hunt_.keyDown(*b, model::Key::Enter);
}

void Session::keyUp(ui::Form& form, ui::Key key) {
  const std::optional<model::Button> b = model_bridge::focusedButton(form);
  app_->keyUp(form, key);
  if (b && key == ui::Key::Space) hunt_.keyUp(*b, model::Key::Space);
  if (b && key == ui::Key::Enter) hunt_.keyUp(*b, model::Key::Enter);
}

bool Session::step(Input& in) {
  if (ended()) return false;
  ui::Application& app = *app_;
  const std::uint8_t code = in.byte();
  const unsigned op = code & 15, flag = code >> 4;
  ui::Form& form = *window(flag);
  const std::string name = kWindowNames[flag & 3];
  auto at = [](ui::Point p) {
    char text[32];
    std::snprintf(text, sizeof text, " %d %d", p.x, p.y);
    return std::string(text);
  };
  switch (op) {
    case kStep:
    case kStep2:
      advance(app.now() + ui::ms(in.byte()), false);
      break;
    case kTick: {
      const std::optional<std::int64_t> due = app.nextDue();
      if (due) advance(*due + static_cast<int>(flag % 3) - 1, false);
      break;
    }
    case kLongStep:
      advance(app.now() + ui::ms(100) * (in.byte() + 1), false);
      break;
    case kRealStep:
      advance(app.now() + std::int64_t{in.u16()} * 50, true);
      break;
    case kStepRound: {
      const std::int64_t period = ui::ms(flag & 1 ? 1000 : 100);
      advance((app.now() / period + 1) * period, false);
      break;
    }
    case kPressAt:
    case kReleaseAt:
    case kClickAt:
    case kDouble: {
      ui::Point p = pointOn(form, in);
      ui::Form* f = &form;
      std::string fname = name;
      if (op == kReleaseAt && (flag & 4) && lastPressForm_) {
        f = lastPressForm_;
        p = lastPress_;
        for (unsigned i = 0; i < 4; ++i)
          if (window(i) == f) fname = kWindowNames[i];
      }
      const int presses = op == kDouble ? 2 : op == kReleaseAt ? 0 : 1;
      if (op == kPressAt) {
        note("press " + fname + at(p));
        press(*f, p);
      } else if (op == kReleaseAt) {
        note("release " + fname + at(p));
        release(*f, p);
      } else {
        for (int i = 0; i < presses; ++i) {
          note("click " + fname + at(p));
          press(*f, p);
          release(*f, p);
          if (ended()) break;
        }
      }
      if (op != kReleaseAt) {
        lastPressForm_ = f;
        lastPress_ = p;
      }
      break;
    }
    case kPressRaw:
    case kReleaseRaw: {
      ui::Point p;
      if (flag & 4) {
        p.x = in.i16();
        p.y = in.i16();
      } else {
        p.x = in.u16() % 600 - 60;
        p.y = in.u16() % 450 - 60;
      }
      if (op == kPressRaw) {
        note("press " + name + at(p));
        press(form, p);
        lastPressForm_ = &form;
        lastPress_ = p;
      } else {
        note("release " + name + at(p));
        release(form, p);
      }
      break;
    }
    case kKey: {
      const std::uint8_t k = in.byte();
      const ui::Key key = static_cast<ui::Key>(k % 8);
      const bool shift = (k & 8) != 0;
      const unsigned mode = (k >> 4) % 3;
      // Keys go to a shown window (the window system's focus); the blank
      // window, never shown, gets them too as a stress of a window without
      // elements.
      if (!form.Visible && &form != Form3) break;
      const char* const kinds[] = {"key ", "key-down ", "key-up "};
      note(kinds[mode] + name + " " + (shift ? "shift+" : "") + kKeyNames[k % 8]);
      if (mode != 2) keyDown(form, key, shift);
      if (ended()) break;
      if (mode != 1) keyUp(form, key);
      break;
    }
    case kMove: {
      ui::Point p;
      if (flag & 4) {
        p.x = in.i16();
        p.y = in.i16();
      } else {
        p = pointOn(form, in);
      }
      if (!form.Visible) break;
      note("move " + name + at(p));
      app.mouseMove(form, p.x, p.y);
      break;
    }
    case kWindow: {
      const std::uint8_t kind = in.byte() % 6;
      const std::uint8_t a = in.byte(), c = in.byte();
      // The window system reports only on shown windows.
      if (!form.Visible) break;
      switch (kind) {
        // The model learns what the window system does to the windows it
        // knows: closes and new client sizes (which change where a press
        // reaches the window).
        case 0:
          note("close-request " + name);
          app.closeRequest(form);
          if (const auto w = model_bridge::modelWindow(form)) hunt_.closeRequest(*w);
          break;
        case 1:
          note("resize " + name + at({a * 3, c * 3}));
          app.windowResized(form, a * 3, c * 3);
          if (const auto w = model_bridge::modelWindow(form)) hunt_.resized(*w, a * 3, c * 3);
          if (&form == Form2) reached_.resized = true;
          break;
        case 2:
          note("moved " + name + at({a * 8 - 1024, c * 8 - 1024}));
          app.windowMoved(form, a * 8 - 1024, c * 8 - 1024);
          break;
        case 3: {
          const ui::WindowState s = static_cast<ui::WindowState>(a % 3);
          note("window-state " + name + " " + std::to_string(a % 3));
          app.windowStateChanged(form, s);
          break;
        }
        case 4:
          note("activate " + name);
          app.activate(&form);
          break;
        default:
          note("pointer-leaves " + name);
          app.mouseLeave(form);
          break;
      }
      break;
    }
    case kNothing:
    default:
      break;
  }
  app.flush();
  check("an event", true);
  compare("an event");
  if (Form2->Visible) reached_.board = true;
  if (Form6->Visible) reached_.instructions = true;
  if (ended()) reached_.ended = true;
  return !ended();
}

}  // namespace fuzz
