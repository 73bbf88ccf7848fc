// Application (TApplication): creates the windows in order (the first is the
// main window), owns them, and runs the one event loop through the host. It
// is the host's one door into the layer: input, close requests, activation,
// moves, resizes, window states and frames all come in here. It keeps the
// timer service and the loop's policy, the same for every host: before an
// event every tick due by then is delivered, and each pass of the loop
// delivers the ticks due, paints what changed once, and says when the next
// tick falls due. Time is passed in by the host (or a test); nothing here
// reads a clock.
//
// It also keeps the one queue of events: a host may hand an event in at any
// time, also while the layer is inside a call (a handler, a call of the host
// such as showing a window). Such an event waits and is delivered, in the
// order of arrival, when the call in progress has ended; no tick is
// delivered and nothing is painted inside a call. A host keeps no queue of
// its own.
//
// And it keeps the rule of the error box: a handler that fails is reported
// in the host's message box once the call has ended, one box at a time. The
// box is no call: while it is open the ticks go on and the windows are
// painted, and the presses, keys and close requests on the program's
// windows are refused (dropped, never delivered later), from the failure on
// until the host reports the box closed. A failure while a box is open (or
// about to open) is not shown again: a handler that fails on every tick
// would otherwise stack boxes without end.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ui/form.h"
#include "ui/host.h"
#include "ui/timers.h"

namespace ui {

class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr const char* kNotEnoughTimers = "Not enough timers available";

class Application {
 public:
  // The desktop's double-click rule: the second press within this time and
  // within this distance (each way) of the first.
  static constexpr std::int64_t kDoubleClickTime = 500'000;  // microseconds
  static constexpr int kDoubleClickDistance = 2;

  explicit Application(Host& host);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  void Initialize() {}
  // Creates a window of class T, owned by the application, and stores it in
  // `ref`; the first becomes the main window. On failure `ref` is cleared and
  // the failure passes to the caller.
  template <typename T>
  void CreateForm(T*& ref) {
    ref = nullptr;
    auto form = std::make_unique<T>(*this);
    ref = form.get();
    adopt(std::move(form));
  }
  // Shows the main window and runs the event loop until Terminate; returns
  // the exit code.
  int Run();
  // Shows the main window (what Run does before its loop; tests call it).
  void start();
  void Terminate() { terminated_ = true; }
  bool terminated() const { return terminated_; }

  Form* MainForm = nullptr;
  // The application icon, which the host shows on every window and in the
  // taskbar; the program sets it before the first window is shown.
  const Bitmap* Icon = nullptr;
  const std::vector<std::unique_ptr<Form>>& forms() const { return forms_; }
  Host& host() const { return host_; }

  // --- Time ---
  std::int64_t now() const { return now_; }
  // Sets the clock before anything runs: timers started while the windows
  // are created count from here.
  void setNow(std::int64_t us) { now_ = us; }
  TimerService& timers() { return timers_; }
  std::optional<std::int64_t> nextDue() const { return timers_.nextDue(); }
  // Virtual time: delivers every tick due up to `us` in order, each at its
  // own due time, then sets the time to `us`.
  void advanceTo(std::int64_t us);
  // Real time: delivers the ticks due by `us`, each at `us` (LateTicks).
  // Inside a call these two deliver nothing: the ticks wait for the loop.
  void runDueTimers(std::int64_t us);
  // How many ticks have been delivered so far, of every timer (tests and
  // benchmarks count them).
  std::uint64_t ticksDelivered() const { return ticksDelivered_; }

  // --- The event loop's policy, for hosts on a real clock ---
  // An event taken from the platform at `now`: the ticks due by then come
  // first, then the host delivers the event. Inside a call the time goes
  // with the event into the queue, and its ticks come before it there.
  void eventArrives(std::int64_t now);
  // The end of a pass of the loop: delivers the ticks due by `now`, hands
  // every window's changes to the host once, and returns when the next tick
  // falls due (nothing: wait for events alone). Inside a call it only says
  // when.
  std::optional<std::int64_t> pass(std::int64_t now);
  // Whether the layer is inside a call: events handed in now wait.
  bool inCall() const { return depth_ > 0; }
  // Whether input on the program's windows is refused: a failure has been
  // reported and its box is open or about to open.
  bool refusingInput() const { return boxOpen_ || pendingError_.has_value(); }
  // How many events wait for the call in progress to end.
  std::size_t eventsWaiting() const { return queued_.size(); }

  // --- Input, at the current time (or after the call in progress) ---
  void mouseDown(Form& f, int x, int y);
  void mouseUp(Form& f, int x, int y);
  void mouseMove(Form& f, int x, int y);
  void mouseLeave(Form& f);
  // A press that the platform took back (a system gesture on a touch
  // screen): it ends without a release, so nothing is clicked.
  void mouseCancel(Form& f);
  void keyDown(Form& f, Key key, bool shift = false);
  void keyUp(Form& f, Key key);
  // Requests of assistive technology, naming an element by its number on
  // its window (Item::id): the keyboard focus to a push button (a screen
  // reader moved its focus there), and an element's action (a press with
  // no pointer, Control::invoke). An element that is not shown, or cannot
  // take the focus, is left alone.
  void focusRequest(Form& f, int id);
  void invoke(Form& f, int id);

  // --- Reports from the window system ---
  // A close request (a title-bar close box, the taskbar's Close, the window
  // system's own).
  void closeRequest(Form& f);
  void activate(Form* f);
  Form* activeForm() const { return active_; }
  // The player moved a window: its outer top-left corner is now here.
  void windowMoved(Form& f, int outerLeft, int outerTop);
  // The player (or the window system) resized a window's client area.
  void windowResized(Form& f, int clientWidth, int clientHeight);
  void windowStateChanged(Form& f, WindowState state);
  // The frame and title bar the window system put around a window. Taken
  // at once, also inside a call: it runs none of the program's code, and a
  // host tells it while it places a window, which needs the frame.
  void windowFrameKnown(Form& f, const FrameExtents& frame);

  // --- Painting: repaints every shown window's changes and hands them to
  // the host, with the description of each shown window that changed (not
  // inside a call: the pass after it paints).
  void flush();

  // Runs a handler; a failure it raises is reported and the loop goes on.
  void dispatch(const std::function<void()>& handler);
  // Reports a failure in the host's message box: at once outside a call,
  // else when the call in progress has ended; nothing when a box is open or
  // about to open. Input is refused from now until the box is closed.
  void reportError(const std::string& message);
  // The host: the player has closed the message box.
  void errorBoxClosed();
  bool errorBoxOpen() const { return boxOpen_; }

 private:
  friend class Form;
  // Marks the layer as inside a call for its lifetime; the outermost one
  // delivers the events that arrived meanwhile when it ends.
  class Call {
   public:
    explicit Call(Application& app) : app_(app) { ++app_.depth_; }
    ~Call();
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;

   private:
    Application& app_;
  };
  struct Queued {
    std::int64_t at;  // when it arrived, for the ticks due before it
    std::function<void()> deliver;
  };
  // Delivers an event now, or queues it when the layer is inside a call.
  void deliver(std::function<void()> event);
  void deliverQueued();
  // Shows the failure waiting for its box, outside every call.
  void showPendingError();
  void deliverTicks(std::int64_t us, LateTicks late);
  void flushNow();
  void adopt(std::unique_ptr<Form> form);
  void formHidden(Form& f);
  // The active window `f` was hidden or minimised: activation passes to the
  // shown window active before it, and the host is told.
  void handOver(Form& f);
  // The window activated, by the layer itself (a window shown, or the
  // hand-over when the active one is hidden) or by the window system.
  void setActive(Form* f);
  void runTick(Timer& t);
  void updatePointer();

  Host& host_;
  std::vector<std::unique_ptr<Form>> forms_;
  TimerService timers_;
  std::int64_t now_ = 0;
  std::uint64_t ticksDelivered_ = 0;
  bool terminated_ = false;
  int depth_ = 0;                            // calls of the layer on the stack
  std::deque<Queued> queued_;                // events that arrived inside a call
  std::optional<std::int64_t> arrivedAt_;    // the time of the next event inside a call
  std::optional<std::string> pendingError_;  // a failure whose box opens when the call ends
  bool boxOpen_ = false;                     // the host's message box is open
  Form* active_ = nullptr;
  // The windows that have been active, the one active last at the end.
  std::vector<Form*> recent_;

  // Double-click tracking: what took the last press (a windowed control, or
  // else its window), where and when, and whether it completed a pair.
  const void* lastPressTarget_ = nullptr;
  Point lastPressPos_;
  std::int64_t lastPressTime_ = 0;
  bool lastPressWasDouble_ = false;

  // Where the pointer is, for its shape.
  Form* pointerForm_ = nullptr;
  Point pointerPos_;
  std::optional<Pointer> pointerShape_;
};

}  // namespace ui
