#include "ui/application.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <utility>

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
  Call call(*this);
  if (MainForm) MainForm->Visible = true;
  flushNow();
}

int Application::Run() {
  start();
  host_.runLoop(*this);
  return 0;
}

void Application::dispatch(const std::function<void()>& handler) {
  Call call(*this);
  try {
    handler();
  } catch (const std::exception& e) {
    reportError(e.what());
  }
}

void Application::reportError(const std::string& message) {
  if (refusingInput()) return;
  pendingError_ = message;
  // A press in progress ends without a click, as on a window disabled under
  // the box.
  for (const auto& f : forms_) f->releaseCapture();
  if (!inCall()) showPendingError();
}

void Application::showPendingError() {
  if (inCall() || boxOpen_ || !pendingError_) return;
  const std::string message = std::move(*pendingError_);
  pendingError_.reset();
  boxOpen_ = true;
  // A host whose box runs a loop of its own returns when it has been
  // closed, having passed the time in meanwhile (the layer is in no call).
  if (!host_.reportError(message)) boxOpen_ = false;
}

void Application::errorBoxClosed() { boxOpen_ = false; }

// --- The one queue of events -------------------------------------------------

Application::Call::~Call() {
  // An exception on its way out is no end of a call: whoever catches it
  // is still inside one, or the program is going down.
  if (--app_.depth_ == 0 && std::uncaught_exceptions() == 0) {
    app_.deliverQueued();
    app_.showPendingError();
  }
}

void Application::eventArrives(std::int64_t now) {
  if (inCall()) {
    arrivedAt_ = now;
    return;
  }
  runDueTimers(now);
}

void Application::deliver(std::function<void()> event) {
  if (inCall()) {
    queued_.push_back({arrivedAt_.value_or(now_), std::move(event)});
    arrivedAt_.reset();
    return;
  }
  arrivedAt_.reset();
  Call call(*this);
  event();
}

void Application::deliverQueued() {
  // Called where no other call of the layer is in progress. Each event in
  // the order of arrival, the ticks due by its time first, as a
  // call of its own: what arrives during it waits behind the rest.
  while (!queued_.empty()) {
    if (terminated_) {
      queued_.clear();
      return;
    }
    Queued q = std::move(queued_.front());
    queued_.pop_front();
    ++depth_;
    struct Leave {
      int& depth;
      ~Leave() { --depth; }
    } leave{depth_};
    deliverTicks(q.at, LateTicks::AtRealTime);
    q.deliver();
  }
}

// --- Time and the loop's policy ----------------------------------------------

void Application::advanceTo(std::int64_t us) {
  if (inCall()) return;
  Call call(*this);
  deliverTicks(us, LateTicks::AtDueTime);
}

void Application::runDueTimers(std::int64_t us) {
  if (inCall()) return;
  Call call(*this);
  deliverTicks(us, LateTicks::AtRealTime);
}

void Application::deliverTicks(std::int64_t us, LateTicks late) {
  timers_.deliver(us, late, now_, [this](Timer& t) { runTick(t); });
  now_ = std::max(now_, us);
}

void Application::runTick(Timer& t) {
  ++ticksDelivered_;
  if (t.OnTimer) dispatch([&] { t.OnTimer(&t); });
}

std::optional<std::int64_t> Application::pass(std::int64_t now) {
  if (inCall()) return nextDue();
  {
    Call call(*this);
    deliverTicks(now, LateTicks::AtRealTime);
    // What the ticks' calls of the host brought (a window shown reports its
    // activation and size) is delivered before the pass paints, and painted
    // by it.
    do {
      deliverQueued();
      flushNow();
    } while (!queued_.empty() && !terminated_);
  }  // the end of the call shows a failure's box, after the paint
  return nextDue();
}

// --- Input ------------------------------------------------------------------

void Application::mouseDown(Form& f, int x, int y) {
  deliver([this, &f, x, y] {
    if (refusingInput()) return;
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
  });
}

void Application::mouseUp(Form& f, int x, int y) {
  deliver([this, &f, x, y] {
    if (!refusingInput()) dispatch([&] { f.releaseAt(x, y); });
  });
}

void Application::mouseMove(Form& f, int x, int y) {
  deliver([this, &f, x, y] {
    pointerForm_ = &f;
    pointerPos_ = {x, y};
    if (!refusingInput()) dispatch([&] { f.moveTo(x, y); });
    updatePointer();
  });
}

void Application::mouseLeave(Form& f) {
  deliver([this, &f] {
    if (pointerForm_ == &f) pointerForm_ = nullptr;
    pointerShape_.reset();
  });
}

void Application::mouseCancel(Form& f) {
  deliver([this, &f] { dispatch([&] { f.releaseCapture(); }); });
}

void Application::keyDown(Form& f, Key key, bool shift) {
  deliver([this, &f, key, shift] {
    if (!refusingInput()) dispatch([&] { f.keyDown(key, shift); });
  });
}

void Application::keyUp(Form& f, Key key) {
  deliver([this, &f, key] {
    if (!refusingInput()) dispatch([&] { f.keyUp(key); });
  });
}

void Application::focusRequest(Form& f, int id) {
  deliver([this, &f, id] {
    dispatch([&] {
      Control* c = f.element(id);
      if (f.Visible && c && c->showing() && c->isTabStop()) f.setFocus(c);
    });
  });
}

void Application::invoke(Form& f, int id) {
  deliver([this, &f, id] {
    dispatch([&] {
      Control* c = f.element(id);
      if (f.Visible && c && c->showing()) c->invoke();
    });
  });
}

void Application::closeRequest(Form& f) {
  deliver([this, &f] {
    if (!refusingInput()) dispatch([&] { f.Close(); });
  });
}

void Application::activate(Form* f) {
  deliver([this, f] { setActive(f); });
}

void Application::setActive(Form* f) {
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
  deliver([&f, outerLeft, outerTop] {
    // Only a shown window in its normal state has a place of its own: the
    // place of a minimised or maximised one is not where it comes back to.
    if (f.Visible && f.State == WindowState::Normal) f.hostMoved(outerLeft, outerTop);
  });
}

void Application::windowResized(Form& f, int clientWidth, int clientHeight) {
  deliver([&f, clientWidth, clientHeight] { f.hostResized(clientWidth, clientHeight); });
}

void Application::windowStateChanged(Form& f, WindowState state) {
  deliver([this, &f, state] {
    // A window keeps the state it was hidden in, whatever the window system
    // says about it while it is away.
    if (!f.Visible) return;
    f.State = state;
    // A minimised window gives activation up as a hidden one does.
    if (state == WindowState::Minimized) handOver(f);
  });
}

void Application::windowFrameKnown(Form& f, const FrameExtents& frame) {
  Call call(*this);
  f.hostFrame(frame);
}

void Application::formHidden(Form& f) {
  if (pointerForm_ == &f) pointerForm_ = nullptr;
  handOver(f);
}

void Application::handOver(Form& f) {
  if (active_ != &f) return;
  // Activation goes to the shown window of ours that was active last, the
  // one in front of the others (as a window manager does), never to a
  // minimised one; the host hears of the choice (the web page shows it).
  Form* next = nullptr;
  for (auto it = recent_.rbegin(); it != recent_.rend() && !next; ++it)
    if (*it != &f && (*it)->Visible && (*it)->State != WindowState::Minimized) next = *it;
  setActive(next);
  host_.activated(next);
}

// --- Painting ---------------------------------------------------------------

void Application::flush() {
  if (inCall()) return;
  Call call(*this);
  flushNow();
}

void Application::flushNow() {
  for (const auto& f : forms_) {
    if (!f->needsPaint()) continue;
    const std::vector<Rect> rects = f->paintDirty();
    if (!rects.empty()) host_.present(*f, rects);
  }
  // Each shown window's description, when it differs from the one told last.
  for (const auto& f : forms_) {
    if (!f->Visible) continue;
    Description d = describe(*f);
    if (f->described_ == d) continue;
    f->described_ = std::move(d);
    host_.describe(*f, *f->described_);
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
