#include "ui/application.h"

#include <algorithm>
#include <cstdlib>

namespace ui {

Application::Application(Host& host, int timerCapacity) : host_(host), capacity_(timerCapacity) {}

Application::~Application() {
  // Windows go in reverse order of creation, with their elements and timers.
  while (!forms_.empty()) forms_.pop_back();
}

void Application::adopt(std::unique_ptr<Form> form) {
  if (!MainForm) MainForm = form.get();
  forms_.push_back(std::move(form));
}

void Application::start() {
  if (MainForm) MainForm->Visible = true;
  flush();
}

int Application::Run() {
  start();
  host_.runLoop(*this);
  return 0;
}

void Application::dispatch(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& e) {
    host_.reportError(e.what());
  }
}

// --- Timer service ----------------------------------------------------------

void Application::addTimer(Timer& t) {
  t.order = timerOrder_++;
  timers_.push_back(&t);
}

void Application::removeTimer(Timer& t) {
  if (t.running) --running_;
  t.running = false;
  timers_.erase(std::remove(timers_.begin(), timers_.end(), &t), timers_.end());
}

void Application::startTimer(Timer& t) {
  if (t.running) return;
  if (running_ >= capacity_) throw Error(kNotEnoughTimers);
  t.running = true;
  ++running_;
  t.due = now_ + std::int64_t{t.Interval} * 1000;
}

void Application::stopTimer(Timer& t) {
  if (!t.running) return;
  t.running = false;
  --running_;
}

Timer* Application::earliest() const {
  Timer* best = nullptr;
  for (Timer* t : timers_)
    if (t->running && (!best || t->due < best->due || (t->due == best->due && t->order < best->order))) best = t;
  return best;
}

std::optional<std::int64_t> Application::nextDue() const {
  const Timer* t = earliest();
  if (!t) return std::nullopt;
  return t->due;
}

void Application::tick(Timer& t, std::int64_t catchUpTo) {
  const std::int64_t due = t.due;
  const std::int64_t interval = std::max<std::int64_t>(1, std::int64_t{t.Interval} * 1000);
  now_ = std::max(now_, due);
  // The next tick falls a whole interval after this one's due time, so the
  // rhythm never drifts; one that fell further behind skips the missed
  // ticks instead of delivering them in a burst.
  t.due = due + interval;
  if (t.due <= catchUpTo) t.due = due + interval * ((catchUpTo - due) / interval + 1);
  if (t.OnTimer) dispatch([&] { t.OnTimer(&t); });
}

void Application::advanceTo(std::int64_t us) {
  while (Timer* t = earliest()) {
    if (t->due > us) break;
    tick(*t, t->due);
  }
  now_ = std::max(now_, us);
}

void Application::runDueTimers(std::int64_t us) {
  while (Timer* t = earliest()) {
    if (t->due > us) break;
    tick(*t, us);
  }
  now_ = std::max(now_, us);
}

// --- Input ------------------------------------------------------------------

void Application::mouseDown(Form& f, int x, int y) {
  dispatch([&] {
    if (!f.Visible) return;
    Control* target = f.controlAt(x, y);
    // Presses pair into a double click only on the same window: a push
    // button is a window of its own, the rest share their form's.
    const void* key = target && target->isButton() ? static_cast<const void*>(target) : &f;
    const bool dbl = !lastPressWasDouble_ && key == lastPressTarget_ && now_ - lastPressTime_ <= kDoubleClickTime &&
                     std::abs(x - lastPressPos_.x) <= kDoubleClickDistance &&
                     std::abs(y - lastPressPos_.y) <= kDoubleClickDistance;
    lastPressWasDouble_ = dbl;
    lastPressTarget_ = key;
    lastPressTime_ = now_;
    lastPressPos_ = {x, y};
    f.pressAt(x, y, dbl);
  });
}

void Application::mouseUp(Form& f, int x, int y) {
  dispatch([&] { f.releaseAt(x, y); });
}

void Application::mouseMove(Form& f, int x, int y) {
  pointerForm_ = &f;
  pointerPos_ = {x, y};
  dispatch([&] { f.moveTo(x, y); });
  updatePointer();
}

void Application::mouseLeave(Form& f) {
  if (pointerForm_ == &f) pointerForm_ = nullptr;
  pointerShape_.reset();
}

void Application::keyDown(Form& f, Key key, bool shift) {
  dispatch([&] { f.keyDown(key, shift); });
}

void Application::keyUp(Form& f, Key key) {
  dispatch([&] { f.keyUp(key); });
}

void Application::closeRequest(Form& f) {
  dispatch([&] { f.Close(); });
}

void Application::activate(Form* f) {
  if (f == active_) return;
  Form* old = active_;
  active_ = f;
  if (old) old->activeChanged();
  if (f) f->activated();
}

void Application::formHidden(Form& f) {
  if (pointerForm_ == &f) pointerForm_ = nullptr;
  if (active_ != &f) return;
  // The window system hands activation to another shown window of ours.
  Form* next = nullptr;
  for (const auto& other : forms_)
    if (other.get() != &f && other->Visible) next = other.get();
  activate(next);
}

// --- Painting ---------------------------------------------------------------

bool Application::needsFlush() const {
  return std::any_of(forms_.begin(), forms_.end(), [](const auto& f) { return f->Visible && f->needsPaint(); });
}

void Application::flush() {
  for (const auto& f : forms_) {
    if (!f->needsPaint()) continue;
    const std::vector<Rect> rects = f->paintDirty();
    if (!rects.empty()) host_.present(*f, rects);
  }
  updatePointer();
}

void Application::updatePointer() {
  if (!pointerForm_ || !pointerForm_->Visible) return;
  // The shape follows the element under the pointer, also when a tick moved
  // an element under a pointer that stands still.
  const Pointer shape = pointerForm_->pointerAt(pointerPos_.x, pointerPos_.y);
  if (pointerShape_ == shape) return;
  pointerShape_ = shape;
  host_.setPointer(shape);
}

}  // namespace ui
