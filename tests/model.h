// A reference model of the hunt on the game board, written from the game's
// rules alone: the four lanes, the status step, the restart, the board's two
// buttons, the welcome window's "DO TOHO!", and the window layer's rules for
// timers, presses, mouse capture and double clicks. It knows nothing of the
// game's code; the tests run both side by side and compare them.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace model {

// The board's pictures and labels in stacking order (the board's element
// table without the two buttons).
enum Element {
  Image1,
  Label1,
  Image2,
  Image3,
  Image4,
  Image5,
  Image6,
  Image7,
  Image8,
  Image9,
  Image10,
  Image11,
  Image12,
  Label2,
  Image13,
  Image14,
  Image15,
  Image16,
  Image17,
  Image18,
  Image19,
  Image20,
  Image21,
  kElements
};
const char* elementName(int e);

// The elements whose left changes in play, in the order the state line
// prints them: the four runners, then the four catch markers.
inline constexpr std::array<Element, 8> kMoving = {Image2,  Image3,  Image15, Image16,
                                                   Image12, Image14, Image18, Image19};

// Everything of the board that the hunt changes. `due` (milliseconds from
// the windows' creation) means something only while the timer runs.
struct Snapshot {
  std::int32_t catches = 0, lostChances = 0;
  std::array<int, kElements> left{};
  std::array<bool, kElements> shown{};
  std::array<bool, 12> timerOn{};
  std::array<long long, 12> due{};
  std::string label1, label2;
  std::uint32_t label1Colour = 0;  // 0xRRGGBB
  bool boardShown = false;

  // The board's one-line state, as the game prints it at time `t`.
  std::string line(long long t) const;
  // The line followed by what it leaves out: due times, the message label's
  // colour and whether the board is shown.
  std::string full(long long t) const;
  bool operator==(const Snapshot& o) const;
};

// Rules whose use the model counts, so that a run can tell what it covered.
enum Rule {
  Lane1ClickBelow35,
  Lane1Catch,
  Lane1ClickRunsOn,
  Lane1ClickWhileBack,
  LaneCatch,
  LaneClickOutsideZone,
  ClickAtZoneEdge,
  SecondPressOfPairOnRunner,
  ClickOnHiddenRunner,
  ReleaseOffMovedRunner,
  PressOnHiddenBoard,
  Win,
  Loss,
  WinAndLossAtOnce,
  EscapeOnEndingTick,
  RestartWhileEscaped,
  RestartWhileOffLane,
  RestartAfterEnd,
  kRules
};
const char* ruleName(int r);

// The windows a player's mouse can reach in the model.
enum class Window { Welcome, Board };

class Hunt {
 public:
  // The board as created at time 0, hidden, its timers running.
  Hunt();

  // Delivers every tick due at or before `t`, in order of due time, ties in
  // the timers' creation order, then sets the time to `t`.
  void advanceTo(long long t);
  long long now() const { return now_; }
  // The earliest due time of a running timer, or -1 when none runs.
  long long nextDue() const;

  // The left button pressed and released at client (x, y) of a window, at
  // the current time.
  void press(Window w, int x, int y);
  void release(Window w, int x, int y);
  void click(Window w, int x, int y) {
    press(w, x, y);
    release(w, x, y);
  }

  const Snapshot& state() const { return s_; }
  const std::array<long long, kRules>& hits() const { return hits_; }
  // The box of a board element as it stands now.
  struct Box {
    int left, top, width, height;
    bool contains(int x, int y) const { return x >= left && x < left + width && y >= top && y < top + height; }
  };
  Box box(Element e) const;
  // What a press at board client (x, y) reaches now: -1 for "Konec", -2 for
  // "Znovu", -3 for bare window, else the element.
  int pressTarget(int x, int y) const;

  static constexpr Box kKonec{0, 304, 41, 25};
  static constexpr Box kZnovu{40, 304, 41, 25};
  static constexpr Box kDoToho{200, 136, 129, 25};  // on the welcome window

 private:
  void start(int timer);  // 1..12
  void stop(int timer);
  void tick(int timer);
  void status();
  void mover1();
  void moverLane(int lane);  // 2..4
  void escapeReturn(int lane);
  void catchReturn1();
  void runnerClick(int lane);
  void restart();
  void show(Element e) { s_.shown[e] = true; }
  void hide(Element e) { s_.shown[e] = false; }

  Snapshot s_;
  long long now_ = 0;
  std::array<long long, kRules> hits_{};

  // Mouse: what took the last press (for the double-click rule) and what
  // holds the mouse until the release.
  enum class Target { None, WelcomeWindow, DoToho, BoardWindow, Konec, Znovu };
  Target lastTarget_ = Target::None;
  int lastX_ = 0, lastY_ = 0;
  long long lastTime_ = 0;
  bool lastWasDouble_ = false;
  Target captureTarget_ = Target::None;
  int captureElement_ = -1;
  bool captureDouble_ = false;
};

}  // namespace model
