#include "fuzz/driver.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>

#include "game/Unit1.h"
#include "game/Unit2.h"
#include "game/Unit3.h"
#include "game/Unit6.h"
#include "game/program.h"
#include "game/state.h"

namespace fuzz {

namespace {

// --- What the lane rules can produce -----------------------------------------
//
// A runner moves only on its mover's ticks, by its lane's fixed step, and
// goes back only to its start position (the returns). So its left is always
// its start position plus a whole number of steps. It normally runs from its
// start position up to the first left past its wall, where the escape stops
// the mover. A restart while the lane is escaped starts the mover again with
// the runner past the wall: each such tick steps it once more past the wall
// (another escape, the mover stopped again), until the escape return, one
// escape-return interval after the first escape, puts it back. The mover
// ticks at most once per mover interval, so at most
// kEscapeReturn / kMoverInterval such extra steps fit in.
constexpr int kMoverInterval = 100;
constexpr int kEscapeReturn = 1000;
constexpr int kExtraSteps = kEscapeReturn / kMoverInterval;

int mod(int a, int m) { return ((a % m) + m) % m; }

// Lane 1: from 0 by +13; the escape is the first left of 400 or more, 403.
constexpr int kLane1Escape = 403;
bool lane1Left(int l) { return mod(l, 13) == 0 && l >= 0 && l <= kLane1Escape + 13 * kExtraSteps; }
// Lane 2: from 392 by -14; the escape is the first left of 0 or less, 0.
constexpr int kLane2Escape = 0;
bool lane2Left(int l) { return mod(392 - l, 14) == 0 && l <= 392 && l >= kLane2Escape - 14 * kExtraSteps; }
// Lane 3: from 392 by -12; the escape is the first left of 0 or less, -4.
// Before its first escape return, one interval after the board's creation,
// the runner steps from its stored left, 376, at most kExtraSteps times.
constexpr int kLane3Escape = -4;
bool lane3Left(int l, bool returned) {
  if (!returned) return mod(376 - l, 12) == 0 && l <= 376 && l >= 376 - 12 * kExtraSteps;
  return mod(392 - l, 12) == 0 && l <= 392 && l >= kLane3Escape - 12 * kExtraSteps;
}
// Lane 4: from 0 by +17; the escape is the first left of 400 or more, 408.
constexpr int kLane4Escape = 408;
bool lane4Left(int l, bool returned) {
  return mod(l, 17) == 0 && l >= 0 && l <= (returned ? kLane4Escape + 17 * kExtraSteps : 17 * kExtraSteps);
}

bool zone1(int l) { return l >= 35 && l < 200; }
bool zone23(int l) { return l >= 200 && l < 370; }
bool zone4(int l) { return l > 35 && l <= 200; }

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
  // Lanes 3 and 4 start with their return timers running: they hold only
  // until those tick for the first time.
  bool lane3Returned = false;
  bool lane4Returned = false;
  bool lane3Moved = false;
  bool lane4Moved = false;
  // Elements that, once shown, stay shown until the restart, and whether a
  // restart ran since they were last looked at.
  std::vector<ui::Control*> sticky;
  std::vector<bool> shown;
  bool restarted = false;
  int depth = 0;
};

Session::Session() : app_(std::make_unique<ui::Application>(host_)), watch_(std::make_unique<Watch>()) {
  app_->setNow(0);
  CreateForms(*app_);
  TForm2& b = *Form2;
  watch_->sticky = {b.Image4, b.Image13, b.Image17, b.Image20, b.Image5,  b.Image6,
                    b.Image7, b.Image8,  b.Image9,  b.Image10, b.Image11, b.Image21};
  watch_->shown.assign(watch_->sticky.size(), false);
  wrapHandlers();
  app_->start();
  app_->flush();
  check("start-up", true);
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
void Session::wrapHandlers() {
  enum Kind { kMover1, kMover2, kMover3, kMover4, kReturn, kClick1, kClick2, kClick3, kClick4, kRestart, kOther };
  struct Bound {
    ui::NotifyEvent* event;
    Kind kind;
    const char* name;
    ui::Image* runner;
  };
  TForm1& w = *Form1;
  TForm2& b = *Form2;
  const std::vector<Bound> handlers = {
      {&b.Timer1->OnTimer, kMover1, "Form2.Timer1Timer", b.Image2},
      {&b.Timer2->OnTimer, kMover2, "Form2.Timer2Timer", b.Image3},
      {&b.Timer3->OnTimer, kMover3, "Form2.Timer3Timer", b.Image15},
      {&b.Timer4->OnTimer, kMover4, "Form2.Timer4Timer", b.Image16},
      {&b.Timer5->OnTimer, kReturn, "Form2.Timer5Timer", b.Image2},
      {&b.Timer6->OnTimer, kReturn, "Form2.Timer6Timer", b.Image3},
      {&b.Timer7->OnTimer, kReturn, "Form2.Timer7Timer", b.Image15},
      {&b.Timer8->OnTimer, kReturn, "Form2.Timer8Timer", b.Image16},
      {&b.Timer9->OnTimer, kReturn, "Form2.Timer9Timer", b.Image2},
      {&b.Timer10->OnTimer, kReturn, "Form2.Timer10Timer", b.Image3},
      {&b.Timer11->OnTimer, kReturn, "Form2.Timer11Timer", b.Image15},
      {&b.Timer12->OnTimer, kReturn, "Form2.Timer12Timer", b.Image16},
      {&b.Image2->OnClick, kClick1, "Form2.Image2Click", b.Image2},
      {&b.Image3->OnClick, kClick2, "Form2.Image3Click", b.Image3},
      {&b.Image15->OnClick, kClick3, "Form2.Image15Click", b.Image15},
      {&b.Image16->OnClick, kClick4, "Form2.Image16Click", b.Image16},
      {&b.Button1->OnClick, kRestart, "Form2.Button1Click", nullptr},
      {&b.Button5->OnClick, kOther, "Form2.Button5Click", nullptr},
      {&w.Timer1->OnTimer, kOther, "Form1.Timer1Timer", nullptr},
      {&w.Timer2->OnTimer, kOther, "Form1.Timer2Timer", nullptr},
      {&w.Button1->OnClick, kOther, "Form1.Button1Click", nullptr},
      {&w.Button2->OnClick, kOther, "Form1.Button2Click", nullptr},
      {&w.Button3->OnClick, kOther, "Form1.Button3Click", nullptr},
  };
  for (const Bound& h : handlers) {
    if (!*h.event) broken(std::string("no handler bound: ") + h.name);
    ui::NotifyEvent original = *h.event;
    *h.event = [this, original, h](ui::Object* sender) {
      Watch& wt = *watch_;
      if (wt.depth++ != 0) broken(std::string(h.name) + " runs inside another handler");
      if (Catches != wt.catches || LostChances != wt.lost)
        broken(std::string("the counters changed outside a handler, found before ") + h.name);
      const std::int32_t c0 = Catches, l0 = LostChances;
      const int left0 = h.runner ? h.runner->Left.get() : 0;
      noteHandler(h.name);
      try {
        original(sender);
      } catch (const std::exception& e) {
        broken(std::string(h.name) + " raised a failure: " + e.what());
      }
      const std::int32_t dc = Catches - c0, dl = LostChances - l0;
      const int left = h.runner ? h.runner->Left.get() : 0;
      auto expect = [&](bool ok, const char* what) {
        if (!ok)
          broken(std::string(h.name) + ": " + what + " (catches " + std::to_string(c0) + " -> " +
                 std::to_string(Catches) + ", lost chances " + std::to_string(l0) + " -> " +
                 std::to_string(LostChances) + ", runner's left " + std::to_string(left0) + " -> " +
                 std::to_string(left) + ")");
      };
      switch (h.kind) {
        case kMover1:
          expect(left == left0 + 13, "the runner did not step by +13");
          expect(dc == 0 && dl == (left >= 400 ? 1 : 0), "counted other than one lost chance per escape");
          break;
        case kMover2:
          expect(left == left0 - 14, "the runner did not step by -14");
          expect(dc == 0 && dl == (left <= 0 ? 1 : 0), "counted other than one lost chance per escape");
          break;
        case kMover3:
          expect(left == left0 - 12, "the runner did not step by -12");
          expect(dc == 0 && dl == (left <= 0 ? 1 : 0), "counted other than one lost chance per escape");
          wt.lane3Moved = true;
          break;
        case kMover4:
          expect(left == left0 + 17, "the runner did not step by +17");
          expect(dc == 0 && dl == (left >= 400 ? 1 : 0), "counted other than one lost chance per escape");
          wt.lane4Moved = true;
          break;
        case kReturn:
          expect(dc == 0 && dl == 0, "a return changed a counter");
          expect(h.runner->Visible && left == (h.runner == Form2->Image2 || h.runner == Form2->Image16 ? 0 : 392),
                 "a return did not show the runner at its start position");
          if (h.event == &Form2->Timer7->OnTimer) wt.lane3Returned = true;
          if (h.event == &Form2->Timer8->OnTimer) wt.lane4Returned = true;
          break;
        case kClick1:
          expect(left == left0, "a click moved the runner");
          expect(zone1(left0) ? dc == 1 && dl == 0 : dc == 0 && dl == 1, "a click counted other than its zone says");
          break;
        case kClick2:
        case kClick3:
          expect(left == left0, "a click moved the runner");
          expect(zone23(left0) ? dc == 1 && dl == 0 : dc == 0 && dl == 1, "a click counted other than its zone says");
          break;
        case kClick4:
          expect(left == left0, "a click moved the runner");
          expect(zone4(left0) ? dc == 1 && dl == 0 : dc == 0 && dl == 1, "a click counted other than its zone says");
          break;
        case kRestart:
          expect(Catches == 0 && LostChances == 0, "the restart did not clear the counters");
          wt.restarted = true;
          break;
        case kOther:
          expect(dc == 0 && dl == 0, "a handler that counts nothing changed a counter");
          break;
      }
      wt.catches = Catches;
      wt.lost = LostChances;
      --wt.depth;
      if (dc > 0) reached_.caught = true;
      if (h.kind == kMover1 && Form2->Image21->Visible) (LostChances >= 11 ? reached_.lost : reached_.won) = true;
      if (h.kind == kRestart) reached_.restarted = true;
      if ((h.kind == kMover1 && left > kLane1Escape) || (h.kind == kMover2 && left < kLane2Escape) ||
          (h.kind == kMover3 && left < kLane3Escape) || (h.kind == kMover4 && left > kLane4Escape))
        reached_.pastWall = true;
      check(h.name, false);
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

  // The lanes: lefts the rules can produce, and one of the lanes' states.
  const int l1 = b.Image2->Left, l2 = b.Image3->Left, l3 = b.Image15->Left, l4 = b.Image16->Left;
  rule(lane1Left(l1), "lane 1's runner at left", "", l1);
  rule(lane2Left(l2), "lane 2's runner at left", "", l2);
  rule(lane3Left(l3, wt.lane3Returned), "lane 3's runner at left", "", l3);
  rule(lane4Left(l4, wt.lane4Returned), "lane 4's runner at left", "", l4);
  const int m1 = b.Image12->Left, m2 = b.Image14->Left, m3 = b.Image18->Left, m4 = b.Image19->Left;
  rule(m1 == 240 || lane1Left(m1), "lane 1's catch marker at left", "", m1);
  rule(m2 == 128 || (lane2Left(m2) && zone23(m2)), "lane 2's catch marker at left", "", m2);
  rule(m3 == 128 || ((lane3Left(m3, true) || lane3Left(m3, false)) && zone23(m3)), "lane 3's catch marker at left", "",
       m3);
  rule(m4 == 240 || (lane4Left(m4, true) && zone4(m4)), "lane 4's catch marker at left", "", m4);

  {  // Lane 1: running, running hidden, escaped, off the lane, back, stopped,
     // and a restart's start of the mover while escaped or off the lane.
    const bool r = b.Image2->Visible, e = b.Timer5->Enabled, c = b.Timer9->Enabled, m = b.Timer1->Enabled;
    rule(!e || (!r && !c), "lane 1: escape return pending with the runner shown or a catch return pending");
    rule(!(c && r) || (m && l1 == 0), "lane 1: catch return pending with the runner shown but not back at 0");
    rule(l1 < 400 || (!r && e), "lane 1: runner past its wall but not escaped");
  }
  {  // Lanes 2 to 4: running, running hidden, escaped, stopped; lanes 3 and 4
     // also their state at creation, with both return timers running.
    struct Lane {
      const char* name;
      ui::Image* runner;
      ui::Timer* escape;
      ui::Timer* catchReturn;
      bool returned;
      bool moved;
      bool pastWall;
    };
    const Lane lanes[] = {{"lane 2", b.Image3, b.Timer6, b.Timer10, true, true, l2 <= 0},
                          {"lane 3", b.Image15, b.Timer7, b.Timer11, wt.lane3Returned, wt.lane3Moved, l3 <= 0},
                          {"lane 4", b.Image16, b.Timer8, b.Timer12, wt.lane4Returned, wt.lane4Moved, l4 >= 400}};
    for (const Lane& lane : lanes) {
      const char* n = lane.name;
      const bool r = lane.runner->Visible, e = lane.escape->Enabled, c = lane.catchReturn->Enabled;
      rule(!c || !lane.moved, ": catch return timer running after the first mover tick", n);
      if (lane.returned)
        rule(!e || !r, ": escape return pending with the runner shown", n);
      else
        rule(e, ": first escape return no longer pending before it came", n);
      rule(!lane.pastWall || (!r && e), ": runner past its wall but not escaped", n);
    }
  }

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

void Session::advance(std::int64_t us, bool realTime) {
  ui::Application& app = *app_;
  if (us > kMaxTime) us = std::max(app.now(), kMaxTime);
  if (us < app.now()) us = app.now();
  note(std::string(realTime ? "run-due-timers-to " : "advance-to ") + timeText(us));
  if (realTime) {
    app.runDueTimers(us);
  } else {
    app.advanceTo(us);
  }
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
        app.mouseDown(*f, p.x, p.y);
      } else if (op == kReleaseAt) {
        note("release " + fname + at(p));
        app.mouseUp(*f, p.x, p.y);
      } else {
        for (int i = 0; i < presses; ++i) {
          note("click " + fname + at(p));
          app.mouseDown(*f, p.x, p.y);
          app.mouseUp(*f, p.x, p.y);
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
        app.mouseDown(form, p.x, p.y);
        lastPressForm_ = &form;
        lastPress_ = p;
      } else {
        note("release " + name + at(p));
        app.mouseUp(form, p.x, p.y);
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
      if (mode != 2) app.keyDown(form, key, shift);
      if (ended()) break;
      if (mode != 1) app.keyUp(form, key);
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
        case 0:
          note("close-request " + name);
          app.closeRequest(form);
          break;
        case 1:
          note("resize " + name + at({a * 3, c * 3}));
          app.windowResized(form, a * 3, c * 3);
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
  if (Form2->Visible) reached_.board = true;
  if (Form6->Visible) reached_.instructions = true;
  if (ended()) reached_.ended = true;
  return !ended();
}

}  // namespace fuzz
