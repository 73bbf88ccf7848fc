/*
 * Keeps the program's timers and runs their due ticks in order. A timer registers itself on
 * construction and leaves on destruction, while its property setters start and stop it in the
 * service. The service holds plain pointers; the schedule itself lives in the timer.
 */
#include "ui/timers.h"

#include <algorithm>

#include "ui/application.h"
#include "ui/form.h"

namespace ui {

void TimerService::add(Timer& t) {
  t.schedule_.order = nextOrder_++;
  timers_.push_back(&t);
}

void TimerService::remove(Timer& t) {
  stop(t);
  timers_.erase(std::remove(timers_.begin(), timers_.end(), &t), timers_.end());
}

void TimerService::start(Timer& t, std::int64_t now) {
  if (t.schedule_.running) return;
  // Checked before any change, so a throw leaves the timer stopped and the count right.
  if (running_ >= capacity_) throw Error(kNotEnoughTimers);
  t.schedule_.running = true;
  t.schedule_.due = now + std::int64_t{t.Interval} * 1000;
  ++running_;
}

void TimerService::stop(Timer& t) {
  if (!t.schedule_.running) return;
  t.schedule_.running = false;
  --running_;
}

Timer* TimerService::earliest() const {
  Timer* best = nullptr;
  for (Timer* t : timers_) {
    const TimerSchedule& s = t->schedule_;
    if (!s.running) continue;
    if (!best || s.due < best->schedule_.due || (s.due == best->schedule_.due && s.order < best->schedule_.order))
      best = t;
  }
  return best;
}

std::optional<std::int64_t> TimerService::nextDue() const {
  const Timer* t = earliest();
  if (!t) return std::nullopt;
  return t->schedule_.due;
}

void TimerService::deliver(std::int64_t until, LateTicks policy, std::int64_t& now,
                           const std::function<void(Timer&)>& run) {
  // Looked up anew each round, as a handler may start, stop or destroy timers.
  while (Timer* t = earliest()) {
    TimerSchedule& s = t->schedule_;
    if (s.due > until) break;
    now = std::max(now, policy == LateTicks::AtDueTime ? s.due : until);
    // The next tick falls whole intervals after this one's due time, so the
    // rhythm never drifts; in real time, ticks missed while the loop was
    // held up are skipped rather than delivered in a burst.
    const std::int64_t interval = std::max<std::int64_t>(1, std::int64_t{t->Interval} * 1000);
    s.due += interval;
    // Interval 100, due at 100, delivered at 350: due becomes 200, then 200 + 100 * (1 + 1) = 400.
    if (policy == LateTicks::AtRealTime && s.due <= until) s.due += interval * ((until - s.due) / interval + 1);
    // Last, so the handler's own changes to the schedule stand.
    run(*t);
  }
}

// --- Timer ------------------------------------------------------------------

Timer::Timer(Form* owner, bool enabled, int interval)
    : Enabled(this, &Timer::setEnabled, false), Interval(this, &Timer::setInterval, interval), app_(owner->app()) {
  app_.timers().add(*this);
  try {
    Enabled = enabled;
  } catch (...) {
    // A constructor that throws gets no destructor call, so the pointer must be taken out here.
    app_.timers().remove(*this);
    throw;
  }
  owner->adoptTimer(this);
}

Timer::~Timer() { app_.timers().remove(*this); }

void Timer::setEnabled(const bool& e) {
  if (e == Enabled) return;
  if (e) {
    app_.timers().start(*this, app_.now());  // throws when the service is full
  } else {
    app_.timers().stop(*this);
  }
  Enabled.value_ = e;
}

void Timer::setInterval(const int& ms) {
  if (ms == Interval) return;
  // Stored first because start() reads Interval; the stop is needed because start() ignores a
  // running timer.
  Interval.value_ = ms;
  if (schedule_.running) {
    app_.timers().stop(*this);
    app_.timers().start(*this, app_.now());
  }
}

}  // namespace ui
