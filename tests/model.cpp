#include "model.h"

#include <cstdlib>
#include <sstream>

namespace model {

namespace {

const char* const kNames[kElements] = {"Image1",  "Label1",  "Image2",  "Image3",  "Image4",  "Image5",
                                       "Image6",  "Image7",  "Image8",  "Image9",  "Image10", "Image11",
                                       "Image12", "Label2",  "Image13", "Image14", "Image15", "Image16",
                                       "Image17", "Image18", "Image19", "Image20", "Image21"};

// Stored place and size of every element; the lefts of the runners and the
// catch markers change in play. The labels' widths follow their texts, but
// nothing that a click can reach lies near them, so their empty sizes serve.
struct Stored {
  int left, top, width, height;
  bool shown;
};
constexpr Stored kStored[kElements] = {
    {-16, -8, 497, 305, true},   // Image1 backdrop
    {8, 336, 16, 24, true},      // Label1 message label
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
    {352, 312, 13, 20, true},    // Label2 chance label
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

bool inZone(int lane, int left) {
  switch (lane) {
    case 1:
      return left >= 35 && left < 200;
    case 4:
      return left > 35 && left <= 200;
    default:
      return left >= 200 && left < 370;
  }
}

int interval(int timer) { return timer <= 4 ? 100 : 1000; }

const char* const kChances = "Šance: ";
const char* const kWin = "Výborně! Jste vhodným dodavatelem školní jídelny!";
const char* const kWinEnd = " b.!";
const char* const kLossChances = "Jste ve školní polívce!";
const char* const kLossMessage = "Neujali jste se. Jako zásobovač tedy ne.";

constexpr int kDoubleClickTime = 500;
constexpr int kDoubleClickDistance = 2;

}  // namespace

const char* elementName(int e) { return kNames[e]; }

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
                                            "win",
                                            "loss",
                                            "win and loss at once",
                                            "escape on the ending tick",
                                            "restart while escaped",
                                            "restart while lane 1 is off the lane",
                                            "restart after an end"};
  return names[r];
}

std::string Snapshot::line(long long t) const {
  std::ostringstream out;
  out << "t=" << t << " catches=" << catches << " lost=" << lostChances << " left=";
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

std::string Snapshot::full(long long t) const {
  std::ostringstream out;
  out << line(t) << " due=";
  const char* sep = "";
  for (int i = 0; i < 12; ++i) {
    if (!timerOn[i]) continue;
    out << sep << i + 1 << '@' << due[i];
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
}

Hunt::Box Hunt::box(Element e) const { return {s_.left[e], kStored[e].top, kStored[e].width, kStored[e].height}; }

// --- Timers -----------------------------------------------------------------

void Hunt::start(int timer) {
  if (s_.timerOn[timer - 1]) return;  // a running timer keeps its rhythm
  s_.timerOn[timer - 1] = true;
  s_.due[timer - 1] = now_ + interval(timer);
}

void Hunt::stop(int timer) { s_.timerOn[timer - 1] = false; }

long long Hunt::nextDue() const {
  long long best = -1;
  for (int i = 0; i < 12; ++i)
    if (s_.timerOn[i] && (best < 0 || s_.due[i] < best)) best = s_.due[i];
  return best;
}

void Hunt::advanceTo(long long t) {
  for (;;) {
    int next = -1;
    for (int i = 0; i < 12; ++i)  // the earliest; of equal ones, the first created
      if (s_.timerOn[i] && s_.due[i] <= t && (next < 0 || s_.due[i] < s_.due[next])) next = i;
    if (next < 0) break;
    now_ = s_.due[next];
    s_.due[next] += interval(next + 1);
    tick(next + 1);
  }
  now_ = t;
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
      // first ticks of Timer3 and Timer4, long before they fall due.
      std::abort();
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
  ++hits_[inZone(lane, l) ? LaneCatch : LaneClickOutsideZone];
  if (inZone(lane, l)) {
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

// --- Presses, capture and double clicks -----------------------------------

int Hunt::pressTarget(int x, int y) const {
  if (kZnovu.contains(x, y)) return -2;  // the later button, over "Konec"
  if (kKonec.contains(x, y)) return -1;
  for (int e = kElements - 1; e >= 0; --e)
    if (s_.shown[e] && box(static_cast<Element>(e)).contains(x, y)) return e;
  return -3;
}

void Hunt::press(Window w, int x, int y) {
  Target target;
  int element = -1;
  if (w == Window::Welcome) {
    target = kDoToho.contains(x, y) ? Target::DoToho : Target::WelcomeWindow;
  } else {
    // A hidden window takes no press, nor does a point off its client area.
    if (!s_.boardShown || x < 0 || y < 0 || x >= 480 || y >= 364) {
      hits_[PressOnHiddenBoard] += !s_.boardShown;
      return;
    }
    const int hit = pressTarget(x, y);
    target = hit == -1 ? Target::Konec : hit == -2 ? Target::Znovu : Target::BoardWindow;
    element = hit;
  }
  const bool isDouble = !lastWasDouble_ && target == lastTarget_ && now_ - lastTime_ <= kDoubleClickTime &&
                        std::abs(x - lastX_) <= kDoubleClickDistance && std::abs(y - lastY_) <= kDoubleClickDistance;
  lastTarget_ = target;
  lastX_ = x;
  lastY_ = y;
  lastTime_ = now_;
  lastWasDouble_ = isDouble;
  captureTarget_ = target;
  captureElement_ = element;
  captureDouble_ = isDouble;
}

void Hunt::release(Window w, int x, int y) {
  const Target target = captureTarget_;
  const int element = captureElement_;
  captureTarget_ = Target::None;
  if (target == Target::None || (w == Window::Welcome) != (target == Target::DoToho || target == Target::WelcomeWindow))
    return;
  switch (target) {
    case Target::DoToho:
      if (kDoToho.contains(x, y)) s_.boardShown = true;
      return;
    case Target::Konec:
      if (kKonec.contains(x, y)) s_.boardShown = false;
      return;
    case Target::Znovu:
      if (kZnovu.contains(x, y)) restart();
      return;
    case Target::BoardWindow:
      break;
    default:
      return;
  }
  if (element < 0) return;
  const Element e = static_cast<Element>(element);
  const bool runner = e == Image2 || e == Image3 || e == Image15 || e == Image16;
  if (!box(e).contains(x, y)) {
    hits_[ReleaseOffMovedRunner] += runner;
    return;
  }
  if (captureDouble_) {
    hits_[SecondPressOfPairOnRunner] += runner;
    return;
  }
  for (int lane = 1; lane <= 4; ++lane)
    if (kLanes[lane].runner == e) runnerClick(lane);
}

}  // namespace model
