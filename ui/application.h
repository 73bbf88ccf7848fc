// Application (TApplication): creates the windows in order (the first is the
// main window), owns them, runs the one event loop through the host, routes
// input to windows, keeps the timer service, and reports failures raised in
// handlers. Time is passed in by the host (or a test); nothing here reads a
// clock.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ui/form.h"
#include "ui/host.h"

namespace ui {

class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr const char* kNotEnoughTimers = "Not enough timers available";

class Application {
 public:
  static constexpr int kDefaultTimerCapacity = 64;
  // The desktop's double-click rule: the second press within this time and
  // within this distance (each way) of the first.
  static constexpr std::int64_t kDoubleClickTime = 500'000;  // microseconds
  static constexpr int kDoubleClickDistance = 2;

  explicit Application(Host& host, int timerCapacity = kDefaultTimerCapacity);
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
  const std::vector<std::unique_ptr<Form>>& forms() const { return forms_; }
  Host& host() const { return host_; }

  // --- Time ---
  std::int64_t now() const { return now_; }
  void setNow(std::int64_t us) { now_ = us; }
  // The earliest due time of a running timer.
  std::optional<std::int64_t> nextDue() const;
  // Virtual time: delivers every tick due up to `us` in order, each at its
  // own due time, then sets the time to `us`.
  void advanceTo(std::int64_t us);
  // Real time: delivers the ticks due by `us`; a timer that fell more than
  // one interval behind ticks once and keeps its phase, with no burst.
  void runDueTimers(std::int64_t us);

  // --- Input, at the current time ---
  void mouseDown(Form& f, int x, int y);
  void mouseUp(Form& f, int x, int y);
  void mouseMove(Form& f, int x, int y);
  void mouseLeave(Form& f);
  void keyDown(Form& f, Key key, bool shift = false);
  void keyUp(Form& f, Key key);
  // A close request from the window system (or a title-bar close box).
  void closeRequest(Form& f);
  void activate(Form* f);
  Form* activeForm() const { return active_; }
  void formHidden(Form& f);

  // --- Painting: repaints every shown window's changes and hands them to
  // the host, once per pass of the loop.
  void flush();
  bool needsFlush() const;

  // Runs a handler; a failure it raises is reported and the loop goes on.
  void dispatch(const std::function<void()>& handler);

  // --- Timer service ---
  void addTimer(Timer& t);
  void removeTimer(Timer& t);
  void startTimer(Timer& t);
  void stopTimer(Timer& t);
  int runningTimers() const { return running_; }
  int timerCapacity() const { return capacity_; }
  void setTimerCapacity(int c) { capacity_ = c; }

 private:
  void adopt(std::unique_ptr<Form> form);
  Timer* earliest() const;
  void tick(Timer& t, std::int64_t catchUpTo);
  void updatePointer();

  Host& host_;
  std::vector<std::unique_ptr<Form>> forms_;
  std::vector<Timer*> timers_;
  std::uint64_t timerOrder_ = 0;
  int capacity_;
  int running_ = 0;
  std::int64_t now_ = 0;
  bool terminated_ = false;
  Form* active_ = nullptr;

  // Double-click tracking: what took the last press (a button, or else its
  // window), where and when, and whether it completed a pair.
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
