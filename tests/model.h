// A reference model of the hunt on the game board, written from the game's
// rules alone: the four lanes, the status step, the restart, the push
// buttons of the board and of the welcome window, and the window layer's
// rules for timers (on a virtual and on a real clock), presses, mouse
// capture, double clicks and push buttons. It knows nothing of the game's
// code; the tests and the fuzzer run both side by side and compare them.
//
// What it does not follow, whoever drives it tells it: which push button
// has the keyboard focus when a key comes (keyDown, keyUp), how large the
// labels stand in their fonts (labelSize), and what the window system does
// to the windows (resized, closeRequest).
//
// Times are in microseconds from the windows' creation, as the window layer
// counts them.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace model {

inline constexpr std::int64_t kMs = 1000;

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
// The runners of lanes 1 to 4.
inline constexpr std::array<Element, 4> kRunners = {Image2, Image3, Image15, Image16};
// Whether a runner of lane 1 to 4 with this left is caught by a click.
bool inCatchZone(int lane, int left);

// Everything of the board that the hunt changes. `due` means something only
// while the timer runs.
struct Snapshot {
  std::int32_t catches = 0, lostChances = 0;
  std::array<int, kElements> left{};
  std::array<bool, kElements> shown{};
  std::array<bool, 12> timerOn{};
  std::array<std::int64_t, 12> due{};
  std::string label1, label2;
  std::uint32_t label1Colour = 0;  // 0xRRGGBB
  bool boardShown = false;

  // The board's one-line state, as the game prints it at `tMs` milliseconds.
  std::string line(long long tMs) const;
  // The line followed by what it leaves out: due times, the message label's
  // colour and whether the board is shown.
  std::string full(long long tMs) const;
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
  PressWhileHeld,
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

// The windows a player can reach: the welcome window, the board, and the
// instructions, which the model follows only as far as whether they are
// shown (a press on them breaks a double click).
enum class Window { Welcome, Board, Instructions };
// The push buttons: the welcome window's "DO TOHO!", "Konec" and "Návod",
// the board's "Konec" and "Znovu".
enum class Button { DoToho, WelcomeKonec, Navod, Konec, Znovu, kCount };
// The keys a push button answers.
enum class Key { Space, Enter };

class Hunt {
 public:
  struct Box {
    int left, top, width, height;
    bool contains(int x, int y) const { return x >= left && x < left + width && y >= top && y < top + height; }
  };

  // The windows as created at time 0: the welcome window shown, the board
  // hidden with its timers running.
  Hunt();

  // Virtual time: delivers every tick due at or before `us`, each at its own
  // due time, in order of due time, ties in the timers' creation order; then
  // sets the time to `us`.
  void advanceTo(std::int64_t us);
  // Real time: delivers the ticks due by `us` in the same order, each at
  // `us`; a timer that ticks late counts its next tick whole intervals after
  // its due time, skipping those that `us` already passed, and a timer that
  // a tick starts counts from `us`.
  void runDueTimers(std::int64_t us);
  std::int64_t now() const { return now_; }
  // The earliest due time of a running timer, or -1 when none runs.
  std::int64_t nextDue() const;

  // The left button pressed and released at client (x, y) of a window, at
  // the current time.
  void press(Window w, int x, int y);
  void release(Window w, int x, int y);
  void click(Window w, int x, int y) {
    press(w, x, y);
    release(w, x, y);
  }
  // A key pressed or released on the push button that has the keyboard
  // focus of its window.
  void keyDown(Button b, Key k);
  void keyUp(Button b, Key k);

  // The window system: a client area resized, a close request.
  void resized(Window w, int clientWidth, int clientHeight);
  void closeRequest(Window w);
  // Label 1 or 2 of the board, or 1 to 4 of the welcome window, stands this
  // large in its font with its present text.
  void labelSize(Window w, int label, int width, int height);

  // The program ended: the welcome window's "Konec", or its close.
  bool ended() const { return ended_; }
  bool instructionsShown() const { return instructionsShown_; }

  const Snapshot& state() const { return s_; }
  const std::array<long long, kRules>& hits() const { return hits_; }
  // The box of a board element as it stands now.
  Box box(Element e) const;

  static constexpr Box kKonec{0, 304, 41, 25};
  static constexpr Box kZnovu{40, 304, 41, 25};
  static constexpr Box kDoToho{200, 136, 129, 25};  // on the welcome window
  static constexpr Box kWelcomeKonec{0, 144, 75, 25};
  static constexpr Box kNavod{72, 144, 75, 25};

 private:
  // What took a press: a push button, a window (any other element, or no
  // element), or a window the model does not follow.
  enum class Target { None, Elsewhere, WelcomeWindow, BoardWindow, DoToho, WelcomeKonec, Navod, Konec, Znovu };
  struct Hit {
    Target target = Target::None;
    bool takes = false;  // an element or a button takes it (and the mouse)
    int element = -1;    // the board's element
  };
  struct Capture {
    Target target = Target::None;
    int element = -1;
    bool secondOfPair = false;
  };
  struct ButtonState {
    bool down = false;     // held by the mouse or by Space
    bool keyDown = false;  // held by Space
  };

  void deliver(std::int64_t until, bool realTime);
  void start(int timer);  // 1..12
  void stop(int timer);
  void tick(int timer);
  void status();
  void mover1();
  void moverLane(int lane);  // 2..4
  void escapeReturn(int lane);
  void catchReturn1();
  void catchReturn(int lane);  // 2..4
  void runnerClick(int lane);
  void restart();
  void pushed(Button b);
  void hideBoard();
  void show(Element e) { s_.shown[e] = true; }
  void hide(Element e) { s_.shown[e] = false; }
  Hit hitTest(Window w, int x, int y) const;
  bool shown(Window w) const;
  ButtonState& button(Target t);

  Snapshot s_;
  std::int64_t now_ = 0;
  std::array<long long, kRules> hits_{};
  bool ended_ = false;
  bool instructionsShown_ = false;
  Box welcomeClient_{0, 0, 358, 167};
  Box boardClient_{0, 0, 480, 364};
  std::array<Box, 4> welcomeLabels_{};
  std::array<Box, 2> boardLabels_{};

  // Presses: what took the last one, where and when (for the double-click
  // rule), and what holds the mouse of each window until the release.
  Target lastTarget_ = Target::None;
  int lastX_ = 0, lastY_ = 0;
  std::int64_t lastTime_ = 0;
  bool lastWasDouble_ = false;
  Capture welcomeCapture_, boardCapture_;
  std::array<ButtonState, static_cast<int>(Button::kCount)> buttons_{};
};

}  // namespace model
