// Timers: the timer of a window (TTimer), and the timer service that runs
// them: every timer of the program, which of them run and when each falls
// due, the limited supply of running timers, and the delivery of due ticks
// in order. The application owns the service; a host never sees it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "ui/object.h"
#include "ui/property.h"

namespace ui {

class Application;
class Form;
class Timer;

// How a tick is delivered when the loop comes to it after its due time.
enum class LateTicks {
  // Virtual time: each tick runs at its own due time, as if the loop were
  // never late, so replays and timelines on a virtual clock are exact.
  AtDueTime,
  // Real time: a late tick runs at the time it is delivered, so a timer that
  // its handler starts counts its interval from then, and a timer that fell
  // more than one interval behind ticks once and keeps its phase. After a
  // stall the program thus sees one tick, then its usual rhythm; chains of
  // timers that start each other do not replay in a burst.
  AtRealTime,
};

// What the service knows of one timer, for tests and checks.
struct TimerSchedule {
  bool running = false;
  std::int64_t due = 0;     // microseconds, while running
  std::uint64_t order = 0;  // creation order, breaks ties between due times
};

class TimerService {
 public:
  static constexpr int kDefaultCapacity = 64;

  void add(Timer& t);
  void remove(Timer& t);
  // Starts a stopped timer, due one interval after `now`; throws ui::Error
  // when every timer the service can run is taken.
  void start(Timer& t, std::int64_t now);
  void stop(Timer& t);

  int running() const { return running_; }
  void setCapacity(int capacity) { capacity_ = capacity; }
  std::optional<std::int64_t> nextDue() const;

  // Delivers every tick due by `until`, earliest first, ties in creation
  // order, calling `run` for each with `now` set to the time the tick is
  // delivered at (its due time or `until`, as `policy` says).
  void deliver(std::int64_t until, LateTicks policy, std::int64_t& now, const std::function<void(Timer&)>& run);

 private:
  Timer* earliest() const;

  std::vector<Timer*> timers_;
  std::uint64_t nextOrder_ = 0;
  int capacity_ = kDefaultCapacity;
  int running_ = 0;
};

// A timer of a window (TTimer). Its ticks come through the event loop, never
// in the middle of a handler, so handlers need no locking. Handlers chain
// steps by starting and stopping timers (the pot's two frames, a lane's mover
// and its returns), which is why enabling a stopped timer counts a fresh
// interval from that moment while enabling a running one leaves its rhythm
// alone. The application's timer service keeps the schedule; starting a
// timer throws ui::Error when the service has no more to give.
class Timer : public Object {
 public:
  explicit Timer(Form* owner, bool enabled = true, int interval = 1000);
  ~Timer() override;
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  Property<bool, Timer> Enabled;
  Property<int, Timer> Interval;  // milliseconds
  NotifyEvent OnTimer;

  const TimerSchedule& schedule() const { return schedule_; }

 private:
  friend class TimerService;
  void setEnabled(const bool& e);
  void setInterval(const int& ms);
  Application& app_;
  TimerSchedule schedule_;
};

}  // namespace ui
