#include "model.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace model {

namespace {

const char* const kNames[kElements] = {"Image1",  "Label1",  "Image2",  "Image3",  "Image4",  "Image5",
                                       "Image6",  "Image7",  "Image8",  "Image9",  "Image10", "Image11",
                                       "Image12", "Label2",  "Image13", "Image14", "Image15", "Image16",
                                       "Image17", "Image18", "Image19", "Image20", "Image21"};

// Stored place and size of every element; the lefts of the runners and the
// catch markers change in play, and the labels' sizes follow their texts
// (the driver of the model tells them).
struct Stored {
  int left, top, width, height;
  bool shown;
};
constexpr Stored kStored[kElements] = {
    {-16, -8, 497, 305, true},   // Image1 backdrop
    {8, 336, 0, 0, true},        // Label1 message label
    {0, 8, 89, 73, true},        // Image2 runner 1
    {392, 72, 105, 81, true},    // Image3 runner 2
    {360, 8, 113, 33, false},    // Image4 escape marker 1
    {80, 304, 25, 25, false},    // Image5 tally icons
    {120, 306, 25, 25, false},   //
    {160, 306, 25, 25, false},   //
    {200, 306, 25, 25, false},   //
    {240, 306, 25, 25, false},   //
    {280, 306, 25, 25, false},   //
    {320, 306, 25, 25, false},   // Image11
    {240, 8, 105, 73, false},    // Image12 catch marker 1
    {352, 312, 0, 0, true},      // Label2 chance label
    {8, 80, 113, 25, false},     // Image13 escape marker 2
    {128, 72, 105, 81, false},   // Image14 catch marker 2
    {376, 160, 105, 73, true},   // Image15 runner 3
    {0, 248, 153, 49, true},     // Image16 runner 4
    {16, 160, 89, 25, false},    // Image17 escape marker 3
    {128, 160, 105, 65, false},  // Image18 catch marker 3
    {240, 232, 105, 57, false},  // Image19 catch marker 4
    {360, 232, 89, 33, false},   // Image20 escape marker 4
    {0, 0, 481, 297, false},     // Image21 end picture
};

// The welcome window's elements other than its buttons: four labels at
// these places, and the pot, whose two frames share one box and one of
// which is always shown.
constexpr Hunt::Box kWelcomeLabelPlaces[4] = {{24, 8, 0, 0}, {152, 48, 0, 0}, {208, 80, 0, 0}, {208, 112, 0, 0}};
constexpr Hunt::Box kPot{0, 40, 145, 105};

constexpr std::uint32_t kRed = 0xFF0000;

// The facts in which the lanes differ; index 1 to 4.
struct Lane {
  Element runner, catchMarker, escapeMarker;
  int mover, escapeTimer, catchTimer;
  int step, start;
};
constexpr Lane kLanes[5] = {
    {},
    {Image2, Image12, Image4, 1, 5, 9, 13, 0},
    {Image3, Image14, Image13, 2, 6, 10, -14, 392},
    {Image15, Image18, Image17, 3, 7, 11, -12, 392},
    {Image16, Image19, Image20, 4, 8, 12, 17, 0},
};

bool escaped(int lane, int left) { return kLanes[lane].step > 0 ? left >= 400 : left <= 0; }

std::int64_t interval(int timer) { return (timer <= 4 ? 100 : 1000) * kMs; }

const char* const kChances = "Šance: ";
const char* const kWin = "Výborně! Jste vhodným dodavatelem školní jídelny!";
const char* const kWinEnd = " b.!";
const char* const kLossChances = "Jste ve školní polívce!";
const char* const kLossMessage = "Neujali jste se. Jako zásobovač tedy ne.";

constexpr std::int64_t kDoubleClickTime = 500 * kMs;
constexpr int kDoubleClickDistance = 2;

std::string msText(std::int64_t us) {
  std::ostringstream out;
  out << us / kMs;
  if (us % kMs != 0) out << '.' << std::abs(us % kMs);
  return out.str();
}

}  // namespace

const char* elementName(int e) { return kNames[e]; }

bool inCatchZone(int lane, int left) {
  switch (lane) {
    case 1:
      return left >= 35 && left < 200;
    case 4:
      return left > 35 && left <= 200;
    default:
      return left >= 200 && left < 370;
  }
}

const char* ruleName(int r) {
  static const char* const names[kRules] = {"lane 1 clicked below 35",
                                            "lane 1 caught",
                                            "lane 1 clicked at 200 or more",
                                            "lane 1 clicked while back",
                                            "lanes 2-4 caught",
                                            "lanes 2-4 clicked outside the zone",
                                            "click at a zone's edge",
                                            "second press of a pair on a runner",
                                            "click on a hidden runner",
                                            "release off a moved runner",
                                            "press on the hidden board",
                                            "press while the window holds the mouse",
                                            "win",
                                            "loss",
                                            "win and loss at once",
                                            "escape on the ending tick",
                                            "restart while escaped",
                                            "restart while lane 1 is off the lane",
                                            "restart after an end"};
  return names[r];
}

std::string Snapshot::line(long long tMs) const {
  std::ostringstream out;
  out << "t=" << tMs << " catches=" << catches << " lost=" << lostChances << " left=";
  const char* sep = "";
  for (Element e : kMoving) {
    out << sep << kNames[e] << ':' << left[e];
    sep = ",";
  }
  out << " shown=";
  sep = "";
  for (int e = 0; e < kElements; ++e) {
    if (!shown[e]) continue;
    out << sep << kNames[e];
    sep = ",";
  }
  out << " timers=";
  sep = "";
  for (int i = 0; i < 12; ++i) {
    if (!timerOn[i]) continue;
    out << sep << i + 1;
    sep = ",";
  }
  out << " label1=\"" << label1 << "\" label2=\"" << label2 << '"';
  return out.str();
}

std::string Snapshot::full(long long tMs) const {
  std::ostringstream out;
  out << line(tMs) << " due=";
  const char* sep = "";
  for (int i = 0; i < 12; ++i) {
    if (!timerOn[i]) continue;
    out << sep << i + 1 << '@' << msText(due[i]);
    sep = ",";
  }
  out << " label1colour=" << std::hex << label1Colour << std::dec << " board=" << (boardShown ? "shown" : "hidden");
  return out.str();
}

bool Snapshot::operator==(const Snapshot& o) const {
  if (catches != o.catches || lostChances != o.lostChances || shown != o.shown || timerOn != o.timerOn ||
      label1 != o.label1 || label2 != o.label2 || label1Colour != o.label1Colour || boardShown != o.boardShown)
    return false;
  for (Element e : kMoving)
    if (left[e] != o.left[e]) return false;
  for (int i = 0; i < 12; ++i)
    if (timerOn[i] && due[i] != o.due[i]) return false;
  return true;
}

Hunt::Hunt() {
  for (int e = 0; e < kElements; ++e) {
    s_.left[e] = kStored[e].left;
    s_.shown[e] = kStored[e].shown;
  }
  for (int t : {1, 2, 3, 4, 7, 8, 11, 12}) start(t);
  s_.label1Colour = kRed;
  for (int i = 0; i < 4; ++i) welcomeLabels_[i] = kWelcomeLabelPlaces[i];
  boardLabels_[0] = {kStored[Label1].left, kStored[Label1].top, 0, 0};
  boardLabels_[1] = {kStored[Label2].left, kStored[Label2].top, 0, 0};
}

Hunt::Box Hunt::box(Element e) const {
  if (e == Label1) return boardLabels_[0];
  if (e == Label2) return boardLabels_[1];
  return {s_.left[e], kStored[e].top, kStored[e].width, kStored[e].height};
}

// --- Timers -----------------------------------------------------------------

void Hunt::start(int timer) {
  if (s_.timerOn[timer - 1]) return;  // a running timer keeps its rhythm
  s_.timerOn[timer - 1] = true;
  s_.due[timer - 1] = now_ + interval(timer);
}

void Hunt::stop(int timer) { s_.timerOn[timer - 1] = false; }

std::int64_t Hunt::nextDue() const {
  std::int64_t best = -1;
  for (int i = 0; i < 12; ++i)
    if (s_.timerOn[i] && (best < 0 || s_.due[i] < best)) best = s_.due[i];
  return best;
}

void Hunt::advanceTo(std::int64_t us) { deliver(us, false); }

void Hunt::runDueTimers(std::int64_t us) { deliver(us, true); }

void Hunt::deliver(std::int64_t until, bool realTime) {
  for (;;) {
    int next = -1;
    for (int i = 0; i < 12; ++i)  // the earliest; of equal ones, the first created
      if (s_.timerOn[i] && s_.due[i] <= until && (next < 0 || s_.due[i] < s_.due[next])) next = i;
    if (next < 0) break;
    const std::int64_t step = interval(next + 1);
    now_ = std::max(now_, realTime ? until : s_.due[next]);
    s_.due[next] += step;
    if (realTime && s_.due[next] <= until) s_.due[next] += step * ((until - s_.due[next]) / step + 1);
    tick(next + 1);
  }
  now_ = std::max(now_, until);
}

void Hunt::tick(int timer) {
  switch (timer) {
    case 1:
      status();
      mover1();
      break;
    case 2:
    case 3:
    case 4:
      moverLane(timer);
      break;
    case 5:
    case 6:
    case 7:
    case 8:
      escapeReturn(timer - 4);
      break;
    case 9:
      catchReturn1();
      break;
    default:
      // Timer10 is never started, and Timer11 and Timer12 are stopped by the
      // first ticks of Timer3 and Timer4, long before they fall due; their
      // rules are kept all the same.
      catchReturn(timer - 8);
  }
}

// --- The status step, the lanes and the restart --------------------------

void Hunt::status() {
  const std::int32_t c = s_.catches, l = s_.lostChances;
  if (c >= 8) ++hits_[Win];
  if (l >= 11) ++hits_[Loss];
  if (c >= 8 && l >= 11) ++hits_[WinAndLossAtOnce];
  s_.label2 = kChances + std::to_string(10 - l);
  for (int n = 1; n <= 7; ++n)
    if (c == n)
      for (int i = 0; i < n; ++i) show(static_cast<Element>(Image5 + i));
  if (c >= 8) {
    s_.label1 = kWin + std::to_string(10 - l + c) + kWinEnd;
    stop(1);
    stop(5);
    stop(9);
    show(Image21);
  }
  if (l >= 11) {
    s_.label2 = kLossChances;
    s_.label1 = kLossMessage;
    s_.label1Colour = kRed;
    hide(Label2);
    hide(Image2);
    stop(1);
    stop(2);
    show(Image21);
  }
}

void Hunt::mover1() {
  hide(Image12);
  stop(9);
  s_.left[Image2] += 13;
  if (s_.left[Image2] >= 400) {
    if (s_.shown[Image21] && !s_.timerOn[0]) ++hits_[EscapeOnEndingTick];
    start(5);
    stop(1);
    hide(Image2);
    ++s_.lostChances;
  }
}

void Hunt::moverLane(int lane) {
  const Lane& k = kLanes[lane];
  stop(k.catchTimer);
  s_.left[k.runner] += k.step;
  hide(k.catchMarker);
  if (escaped(lane, s_.left[k.runner])) {
    start(k.escapeTimer);
    stop(k.mover);
    hide(k.runner);
    ++s_.lostChances;
  }
  if (s_.lostChances >= 11) {
    stop(k.mover);
    hide(k.runner);
  }
  if (s_.catches >= 8) hide(k.runner);
}

void Hunt::escapeReturn(int lane) {
  const Lane& k = kLanes[lane];
  if (lane == 1) {
    show(Image4);
    show(Image2);
    s_.left[Image2] = 0;
  } else {
    s_.left[k.runner] = k.start;
    show(k.escapeMarker);
    show(k.runner);
  }
  stop(k.escapeTimer);
  start(k.mover);
}

void Hunt::catchReturn1() {
  show(Image12);
  show(Image2);
  s_.left[Image2] = 0;
  start(1);
}

// Lanes 2 to 4: the runner back at its start, shown, its mover started, and
// the lane's escape marker shown; lane 4 shows its catch marker instead of
// its runner.
void Hunt::catchReturn(int lane) {
  const Lane& k = kLanes[lane];
  s_.left[k.runner] = k.start;
  show(lane == 4 ? k.catchMarker : k.runner);
  start(k.mover);
  show(k.escapeMarker);
}

void Hunt::runnerClick(int lane) {
  const Lane& k = kLanes[lane];
  const int l = s_.left[k.runner];
  static const int edges[5][4] = {
      {}, {26, 39, 195, 208}, {378, 364, 210, 196}, {380, 368, 200, 188}, {34, 51, 187, 204}};
  for (int e : edges[lane])
    if (l == e) ++hits_[ClickAtZoneEdge];
  if (!s_.shown[k.runner]) ++hits_[ClickOnHiddenRunner];
  if (lane == 1) {
    if (s_.shown[Image12] && s_.timerOn[8]) ++hits_[Lane1ClickWhileBack];
    ++hits_[l < 35 ? Lane1ClickBelow35 : l < 200 ? Lane1Catch : Lane1ClickRunsOn];
    s_.left[Image12] = l;
    s_.label2 = kChances + std::to_string(10 - s_.lostChances);
    if (l < 35) ++s_.lostChances;
    if (l < 200) {
      hide(Image2);
      start(9);
      stop(1);
    }
    if (l >= 35 && l < 200) ++s_.catches;
    if (l >= 200) ++s_.lostChances;
    return;
  }
  ++hits_[inCatchZone(lane, l) ? LaneCatch : LaneClickOutsideZone];
  if (inCatchZone(lane, l)) {
    s_.left[k.catchMarker] = l;
    hide(k.runner);
    show(k.catchMarker);
    ++s_.catches;
  } else {
    ++s_.lostChances;
  }
}

void Hunt::restart() {
  for (int t : {5, 6, 7, 8})
    if (s_.timerOn[t - 1]) ++hits_[RestartWhileEscaped];
  if (s_.timerOn[8] && !s_.timerOn[0]) ++hits_[RestartWhileOffLane];
  if (s_.shown[Image21]) ++hits_[RestartAfterEnd];
  for (int t = 1; t <= 4; ++t) start(t);
  hide(Image21);
  s_.catches = 0;
  s_.lostChances = 0;
  for (Element e : {Image4, Image13, Image17, Image20}) hide(e);
  for (int e = Image5; e <= Image11; ++e) hide(static_cast<Element>(e));
  show(Label2);
}

// --- Push buttons -----------------------------------------------------------

void Hunt::pushed(Button b) {
  switch (b) {
    case Button::DoToho:  // shows the board; the hunt goes on as it was
      s_.boardShown = true;
      break;
    case Button::WelcomeKonec:  // closes the main window: the end
      ended_ = true;
      break;
    case Button::Navod:
      instructionsShown_ = true;
      break;
    case Button::Konec:  // closes the board, which only hides it
      hideBoard();
      break;
    case Button::Znovu:
      restart();
      break;
    case Button::kCount:
      break;
  }
}

// A hidden window lets go of the mouse: the element that held it gets no
// release, and a push button held by it comes back up.
void Hunt::hideBoard() {
  if (!s_.boardShown) return;
  s_.boardShown = false;
  if (boardCapture_.target == Target::Konec || boardCapture_.target == Target::Znovu)
    button(boardCapture_.target).down = false;
  boardCapture_ = {};
}

Hunt::ButtonState& Hunt::button(Target t) {
  switch (t) {
    case Target::DoToho:
      return buttons_[static_cast<int>(Button::DoToho)];
    case Target::WelcomeKonec:
      return buttons_[static_cast<int>(Button::WelcomeKonec)];
    case Target::Navod:
      return buttons_[static_cast<int>(Button::Navod)];
    case Target::Konec:
      return buttons_[static_cast<int>(Button::Konec)];
    default:
      return buttons_[static_cast<int>(Button::Znovu)];
  }
}

// Enter clicks at once. Space holds the button down and clicks when it
// comes up; coming up, it also ends a hold of the mouse on the button, whose
// release then clicks nothing, while a release of the mouse leaves the hold
// of Space as it is.
void Hunt::keyDown(Button b, Key k) {
  if (ended_) return;
  ButtonState& s = buttons_[static_cast<int>(b)];
  if (k == Key::Enter) pushed(b);
  if (k == Key::Space) s = {true, true};
}

void Hunt::keyUp(Button b, Key k) {
  if (ended_ || k != Key::Space) return;
  ButtonState& s = buttons_[static_cast<int>(b)];
  const bool clicked = s.keyDown;
  s = {false, false};
  if (clicked) pushed(b);
}

// --- The window system ------------------------------------------------------

void Hunt::resized(Window w, int clientWidth, int clientHeight) {
  if (w == Window::Welcome) welcomeClient_ = {0, 0, clientWidth, clientHeight};
  if (w == Window::Board) boardClient_ = {0, 0, clientWidth, clientHeight};
}

void Hunt::closeRequest(Window w) {
  switch (w) {
    case Window::Welcome:
      ended_ = true;
      break;
    case Window::Board:
      hideBoard();
      break;
    case Window::Instructions:
      instructionsShown_ = false;
      break;
  }
}

void Hunt::labelSize(Window w, int label, int width, int height) {
  Box& b = w == Window::Welcome ? welcomeLabels_[label - 1] : boardLabels_[label - 1];
  b.width = width;
  b.height = height;
}

// --- Presses, capture and double clicks -----------------------------------

bool Hunt::shown(Window w) const {
  switch (w) {
    case Window::Welcome:
      return true;
    case Window::Board:
      return s_.boardShown;
    default:
      return instructionsShown_;
  }
}

// What a press at client (x, y) reaches: nothing takes a press off the
// client area; on it the push buttons come first, the later over the
// earlier, then the last shown element whose box holds the point.
Hunt::Hit Hunt::hitTest(Window w, int x, int y) const {
  if (w == Window::Instructions) return {Target::Elsewhere, false, -1};
  if (w == Window::Welcome) {
    if (!welcomeClient_.contains(x, y)) return {Target::WelcomeWindow, false, -1};
    if (kNavod.contains(x, y)) return {Target::Navod, true, -1};
    if (kWelcomeKonec.contains(x, y)) return {Target::WelcomeKonec, true, -1};
    if (kDoToho.contains(x, y)) return {Target::DoToho, true, -1};
    bool any = kPot.contains(x, y);
    for (const Box& b : welcomeLabels_) any = any || b.contains(x, y);
    return {Target::WelcomeWindow, any, -1};
  }
  if (!boardClient_.contains(x, y)) return {Target::BoardWindow, false, -1};
  if (kZnovu.contains(x, y)) return {Target::Znovu, true, -1};
  if (kKonec.contains(x, y)) return {Target::Konec, true, -1};
  for (int e = kElements - 1; e >= 0; --e)
    if (s_.shown[e] && box(static_cast<Element>(e)).contains(x, y)) return {Target::BoardWindow, true, e};
  return {Target::BoardWindow, false, -1};
}

void Hunt::press(Window w, int x, int y) {
  if (ended_) return;
  // A hidden window takes no press.
  if (!shown(w)) {
    hits_[PressOnHiddenBoard] += w == Window::Board;
    return;
  }
  const Hit hit = hitTest(w, x, y);
  // Presses pair on the same push button, or on the same window elsewhere,
  // off its client area too; the press after a pair starts a new one.
  const bool isDouble = !lastWasDouble_ && hit.target == lastTarget_ && now_ - lastTime_ <= kDoubleClickTime &&
                        std::abs(x - lastX_) <= kDoubleClickDistance && std::abs(y - lastY_) <= kDoubleClickDistance;
  lastTarget_ = hit.target;
  lastX_ = x;
  lastY_ = y;
  lastTime_ = now_;
  lastWasDouble_ = isDouble;
  if (w == Window::Instructions) return;
  // The element that took a press holds the mouse of its window until the
  // release; a press meanwhile goes to no element.
  Capture& capture = w == Window::Welcome ? welcomeCapture_ : boardCapture_;
  if (capture.target != Target::None) {
    ++hits_[PressWhileHeld];
    return;
  }
  if (!hit.takes) return;
  capture = {hit.target, hit.element, isDouble};
  if (hit.element < 0 && hit.target != Target::WelcomeWindow) button(hit.target).down = true;
}

void Hunt::release(Window w, int x, int y) {
  if (ended_ || w == Window::Instructions) return;
  Capture& held = w == Window::Welcome ? welcomeCapture_ : boardCapture_;
  const Capture capture = held;
  held = {};
  // The element that took the press decides, with the release point tested
  // against its box as it stands now.
  switch (capture.target) {
    case Target::None:
    case Target::Elsewhere:
    case Target::WelcomeWindow:
      return;
    case Target::BoardWindow:
      break;
    default: {
      static constexpr struct {
        Target target;
        Box box;
        Button button;
      } kButtons[] = {{Target::DoToho, kDoToho, Button::DoToho},
                      {Target::WelcomeKonec, kWelcomeKonec, Button::WelcomeKonec},
                      {Target::Navod, kNavod, Button::Navod},
                      {Target::Konec, kKonec, Button::Konec},
                      {Target::Znovu, kZnovu, Button::Znovu}};
      for (const auto& b : kButtons) {
        if (b.target != capture.target) continue;
        ButtonState& s = button(b.target);
        const bool clicked = s.down && b.box.contains(x, y);
        s.down = false;
        if (clicked) pushed(b.button);
      }
      return;
    }
  }
  const Element e = static_cast<Element>(capture.element);
  const bool runner = e == Image2 || e == Image3 || e == Image15 || e == Image16;
  if (!box(e).contains(x, y)) {
    hits_[ReleaseOffMovedRunner] += runner;
    return;
  }
  if (capture.secondOfPair) {
    hits_[SecondPressOfPairOnRunner] += runner;
    return;
  }
  for (int lane = 1; lane <= 4; ++lane)
    if (kLanes[lane].runner == e) runnerClick(lane);
}

}  // namespace model
