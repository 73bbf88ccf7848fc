#include "ui/application.h"

#include <algorithm>
#include <cstdlib>

namespace ui {

Application::Application(Host& host) : host_(host) {}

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

// --- Time and the loop's policy ----------------------------------------------

void Application::advanceTo(std::int64_t us) {
  timers_.deliver(us, LateTicks::AtDueTime, now_, [this](Timer& t) { runTick(t); });
  now_ = std::max(now_, us);
}

void Application::runDueTimers(std::int64_t us) {
  timers_.deliver(us, LateTicks::AtRealTime, now_, [this](Timer& t) { runTick(t); });
  now_ = std::max(now_, us);
}

void Application::runTick(Timer& t) {
  ++ticksDelivered_;
  if (t.OnTimer) dispatch([&] { t.OnTimer(&t); });
}

std::optional<std::int64_t> Application::pass(std::int64_t now) {
  runDueTimers(now);
  flush();
  return nextDue();
}

// --- Input ------------------------------------------------------------------

void Application::mouseDown(Form& f, int x, int y) {
  dispatch([&] {
    if (!f.Visible) return;
    Control* target = f.controlAt(x, y);
    // Presses pair into a double click only on the same window: a windowed
    // control is a window of its own, the rest share their form's.
    const void* key = target && target->isWindowed() ? static_cast<const void*>(target) : &f;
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

void Application::mouseCancel(Form& f) {
  dispatch([&] { f.releaseCapture(); });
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
  // A window system may still report the activation of a window that the
  // program has just hidden: a hidden form is never the active one, nor is
  // a minimised one.
  if (f == active_ || (f && (!f->Visible || f->State == WindowState::Minimized))) return;
  Form* old = active_;
  active_ = f;
  if (f) {
    recent_.erase(std::remove(recent_.begin(), recent_.end(), f), recent_.end());
    recent_.push_back(f);
  }
  if (old) old->activationLost();
  if (f) f->activationGained();
}

void Application::windowMoved(Form& f, int outerLeft, int outerTop) {
  // Only a shown window in its normal state has a place of its own: the
  // place of a minimised or maximised one is not where it comes back to.
  if (f.Visible && f.State == WindowState::Normal) f.hostMoved(outerLeft, outerTop);
}

void Application::windowResized(Form& f, int clientWidth, int clientHeight) {
  f.hostResized(clientWidth, clientHeight);
}

void Application::windowStateChanged(Form& f, WindowState state) {
  // A window keeps the state it was hidden in, whatever the window system
  // says about it while it is away.
  if (f.Visible) f.State = state;
}

void Application::windowFrameKnown(Form& f, const FrameExtents& frame) { f.hostFrame(frame); }

void Application::formHidden(Form& f) {
  if (pointerForm_ == &f) pointerForm_ = nullptr;
  if (active_ != &f) return;
  // The window system hands activation to the shown window of ours that
  // was active last, the one in front of the others (as a window manager
  // and the web page do), never to a minimised one.
  Form* next = nullptr;
  for (auto it = recent_.rbegin(); it != recent_.rend() && !next; ++it)
    if (*it != &f && (*it)->Visible && (*it)->State != WindowState::Minimized) next = *it;
  activate(next);
  host_.activated(next);
}

// --- Painting ---------------------------------------------------------------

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
