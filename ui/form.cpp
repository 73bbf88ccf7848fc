#include "ui/form.h"

#include <algorithm>

#include "ui/application.h"

namespace ui {

Form::Form(Application& app)
    : Caption(this, &Form::setCaption, std::string()),
      Left(this, &Form::setLeft, 0),
      Top(this, &Form::setTop, 0),
      ClientWidth(this, &Form::setClientWidth, 0),
      ClientHeight(this, &Form::setClientHeight, 0),
      Color(this, &Form::setColor, clBtnFace),
      Visible(this, &Form::setVisible, false),
      app_(app) {}

Form::~Form() { timers_.clear(); }

// --- Settings ---------------------------------------------------------------

FrameExtents Form::frame() const { return frame_ ? *frame_ : app_.host().defaultFrame(*this); }

Decoration Form::decoration() const {
  // The system menu brings the icon and the close box. Without it there are
  // no minimise and maximise boxes either; with it, either of them brings
  // both, the one the window does not allow greyed out.
  Decoration d;
  d.sizeable = Sizeable;
  if (!(BorderIcons & biSystemMenu)) return d;
  d.icon = d.closeBox = true;
  if (BorderIcons & (biMinimize | biMaximize)) {
    d.minimizeBox = BorderIcons & biMinimize ? TitleBox::Enabled : TitleBox::Disabled;
    d.maximizeBox = BorderIcons & biMaximize ? TitleBox::Enabled : TitleBox::Disabled;
  }
  return d;
}

void Form::SetOuterSize(int width, int height) {
  const FrameExtents fe = frame();
  keepsOuterSize_ = true;
  ClientWidth = width - fe.left - fe.right;
  ClientHeight = height - fe.top - fe.bottom;
}

int Form::Width() const {
  const FrameExtents fe = frame();
  return ClientWidth + fe.left + fe.right;
}

int Form::Height() const {
  const FrameExtents fe = frame();
  return ClientHeight + fe.top + fe.bottom;
}

void Form::Close() {
  if (app_.MainForm == this) {
    app_.Terminate();
  } else {
    Visible = false;
  }
}

void Form::hostBoundsOrCaption(void (Host::*change)(Form&)) {
  Application::Call call(app_);
  (app_.host().*change)(*this);
}

void Form::setCaption(const std::string& s) {
  if (s == Caption.get()) return;
  Caption.value_ = s;
  if (Visible) hostBoundsOrCaption(&Host::captionChanged);
}

void Form::setLeft(const int& v) {
  if (v == Left) return;
  Left.value_ = v;
  if (Visible) hostBoundsOrCaption(&Host::boundsChanged);
}

void Form::setTop(const int& v) {
  if (v == Top) return;
  Top.value_ = v;
  if (Visible) hostBoundsOrCaption(&Host::boundsChanged);
}

void Form::setClientWidth(const int& v) { setClientSize(v, ClientHeight); }
void Form::setClientHeight(const int& v) { setClientSize(ClientWidth, v); }

void Form::setClientSize(int width, int height) {
  if (width == ClientWidth && height == ClientHeight) return;
  normalWidth_ = width;
  normalHeight_ = height;
  ClientWidth.value_ = width;
  ClientHeight.value_ = height;
  resizeBuffer();
  if (Visible) hostBoundsOrCaption(&Host::boundsChanged);
}

void Form::setColor(const ui::Color& c) {
  if (c == Color.get()) return;
  Color.value_ = c;
  invalidateAll();
}

void Form::setVisible(const bool& v) {
  if (v == Visible) return;
  // What the window system reports while the window goes on or off the
  // screen reaches the layer after this.
  Application::Call call(app_);
  Visible.value_ = v;
  if (v) {
    if (buffer_.width() != ClientWidth || buffer_.height() != ClientHeight) resizeBuffer();
    invalidateAll();
    app_.host().showWindow(*this);
    app_.setActive(this);
  } else {
    releaseCapture();
    dirty_.clear();
    app_.host().hideWindow(*this);
    app_.formHidden(*this);
  }
}

void Form::resizeBuffer() {
  // A window holds its pixels from the first time it is shown: those never
  // shown (and those not shown yet) hold none.
  if (Visible || buffer_.width() > 0) buffer_.resize(ClientWidth, ClientHeight);
  scrollTo(scroll_.x, scroll_.y);
  invalidateAll();
}

void Form::hostMoved(int outerLeft, int outerTop) {
  Left.value_ = outerLeft;
  Top.value_ = outerTop;
}

void Form::hostResized(int clientWidth, int clientHeight) {
  // Only a shown window in its normal state has a size of its own: that of a
  // maximised one is not what it is restored to.
  if (Visible && State == WindowState::Normal) {
    normalWidth_ = clientWidth;
    normalHeight_ = clientHeight;
  }
  if (clientWidth == ClientWidth && clientHeight == ClientHeight) return;
  ClientWidth.value_ = clientWidth;
  ClientHeight.value_ = clientHeight;
  resizeBuffer();
}

void Form::hostFrame(const FrameExtents& fe) {
  frame_ = fe;
  // A maximised (or minimised) window's frame is the window system's
  // business and changes no size of the form; restoring brings back the
  // frame of the normal state, which the normal bounds were made with.
  if (State != WindowState::Normal) return;
  const FrameExtents old = normalFrame_.value_or(app_.host().defaultFrame(*this));
  normalFrame_ = fe;
  if (!keepsOuterSize_ || fe == old) return;
  // The outer size stays; the client area takes what the new frame leaves.
  setClientSize(ClientWidth + old.left + old.right - fe.left - fe.right,
                ClientHeight + old.top + old.bottom - fe.top - fe.bottom);
}

// --- Painting ---------------------------------------------------------------

void Form::invalidate(const Rect& r) { dirty_.add(r.intersect(buffer_.rect())); }

void Form::invalidateAll() {
  dirty_.clear();
  dirty_.add(buffer_.rect());
}

std::vector<Rect> Form::paintDirty() {
  if (!Visible) {
    dirty_.clear();
    return {};
  }
  std::vector<Rect> rects = dirty_.rects();
  dirty_.clear();
  for (const Rect& r : rects) paintRect(r);
  return rects;
}

void Form::collect(const Container& c, std::vector<Control*>& out) const {
  for (Control* ctl : c.controls()) {
    out.push_back(ctl);
    if (Container* inner = ctl->asContainer()) collect(*inner, out);
  }
}

std::vector<Control*> Form::stackingOrder() const {
  std::vector<Control*> out;
  collect(*this, out);
  return out;
}

Control* Form::element(int id) const {
  const std::vector<Control*> order = stackingOrder();
  return id >= 0 && id < static_cast<int>(order.size()) ? order[static_cast<std::size_t>(id)] : nullptr;
}

void Form::paintRect(const Rect& r) {
  Painter p(buffer_, r);
  if (p.nothingToPaint()) return;
  p.fillRect(buffer_.rect(), Color);
  const std::vector<Control*> order = stackingOrder();
  // Pictures and labels in stacking order, then the windowed controls (push
  // buttons), which are windows of their own and so lie above them all.
  // Each paints in its container's coordinates, clipped to what of its box
  // can be seen.
  for (int pass = 0; pass < 2; ++pass) {
    for (const Control* c : order) {
      if (c->isWindowed() != (pass == 1) || !c->showing()) continue;
      const Point o = c->parent()->containerOrigin();
      const int dx = o.x - scroll_.x, dy = o.y - scroll_.y;
      Painter cp = p.sub(dx, dy, c->clipRect().translated(-dx, -dy));
      if (!cp.nothingToPaint()) c->paint(cp);
    }
  }
  scrollBars_.paint(p);
}

// --- Hit testing ------------------------------------------------------------

Control* Form::controlAt(int x, int y) const {
  if (!viewRect().contains(x, y)) return nullptr;
  const std::vector<Control*> order = stackingOrder();
  // A windowed control under the point takes the press first, the later one
  // over the earlier; then the last shown element whose box holds the point.
  for (int pass = 0; pass < 2; ++pass) {
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
      Control* c = *it;
      if (c->isWindowed() == (pass == 0) && c->showing() && c->clipRect().contains(x, y)) return c;
    }
  }
  return nullptr;
}

Pointer Form::pointerAt(int x, int y) const {
  const Control* c = controlAt(x, y);
  return c && c->Cursor != Pointer::Default ? c->Cursor : Pointer::Arrow;
}

// --- Mouse ------------------------------------------------------------------

void Form::pressAt(int x, int y, bool doubleClick) {
  if (captured_ || scrollBars_.dragging()) return;
  if (Point to; scrollBars_.press(x, y, to)) {
    scrollTo(to.x, to.y);
    return;
  }
  Control* c = controlAt(x, y);
  if (!c) return;
  captured_ = c;
  c->pressed(doubleClick);
}

void Form::moveTo(int x, int y) {
  if (Point to; scrollBars_.drag(x, y, to)) {
    scrollTo(to.x, to.y);
    return;
  }
  if (captured_) captured_->draggedCaptured(captured_->formRect().contains(x, y));
}

void Form::releaseCapture() {
  scrollBars_.endDrag();
  Control* c = captured_;
  captured_ = nullptr;
  if (c) c->captureLost();
}

void Form::releaseAt(int x, int y) {
  scrollBars_.endDrag();
  Control* c = captured_;
  captured_ = nullptr;
  // The box is taken as it stands at the release: a runner that walked
  // out from under a held button gets no click, and one that a tick hid
  // while the button was held still gets its click.
  if (c) c->released(c->formRect().contains(x, y));
}

// --- Keyboard focus ---------------------------------------------------------

namespace {
std::vector<Control*> tabStops(const std::vector<Control*>& order) {
  std::vector<Control*> stops;
  for (Control* c : order)
    if (c->isTabStop() && c->showing()) stops.push_back(c);
  std::stable_sort(stops.begin(), stops.end(),
                   [](const Control* a, const Control* b) { return a->tabOrder() < b->tabOrder(); });
  return stops;
}
}  // namespace

void Form::setFocus(Control* c) {
  if (c == focused_) return;
  Control* old = focused_;
  focused_ = c;
  if (old) old->focusChanged();
  if (c) c->focusChanged();
}

void Form::focusFirst() {
  const auto stops = tabStops(stackingOrder());
  setFocus(stops.empty() ? nullptr : stops.front());
}

void Form::moveFocus(bool forward) {
  const auto stops = tabStops(stackingOrder());
  if (stops.empty()) return;
  const auto it = std::find(stops.begin(), stops.end(), focused_);
  const int n = static_cast<int>(stops.size());
  int i = it == stops.end() ? (forward ? -1 : 0) : static_cast<int>(it - stops.begin());
  i = ((forward ? i + 1 : i - 1) % n + n) % n;
  setFocus(stops[static_cast<std::size_t>(i)]);
}

void Form::keyDown(Key key, bool shift) {
  switch (key) {
    case Key::Tab:
      moveFocus(!shift);
      break;
    case Key::Right:
    case Key::Down:
      moveFocus(true);
      break;
    case Key::Left:
    case Key::Up:
      moveFocus(false);
      break;
    default:
      if (focused_) focused_->keyDown(key);
      break;
  }
}

void Form::keyUp(Key key) {
  if (focused_) focused_->keyUp(key);
}

void Form::activationGained() {
  // The focus goes back to the element that last had it, or to the first
  // in tab order when that one can no longer take it.
  if (!focused_ || !focused_->isTabStop()) focusFirst();
  if (focused_) focused_->focusChanged();
}

void Form::activationLost() {
  // The focused button shows its focus only while its window is active.
  if (focused_) focused_->focusChanged();
}

// --- Automatic scrolling ----------------------------------------------------

Point Form::contentExtent() const {
  Point e;
  for (const Control* c : controls()) {
    if (!c->Visible) continue;
    e.x = std::max(e.x, c->Left + c->Width);
    e.y = std::max(e.y, c->Top + c->Height);
  }
  return e;
}

void Form::scrollTo(int x, int y) {
  const Point e = contentExtent();
  const Rect view = viewRect();
  x = std::clamp(x, 0, std::max(0, e.x - view.w));
  y = std::clamp(y, 0, std::max(0, e.y - view.h));
  if (hScrollBarRect().empty()) x = 0;
  if (vScrollBarRect().empty()) y = 0;
  if (x == scroll_.x && y == scroll_.y) return;
  scroll_ = {x, y};
  invalidateAll();
}

}  // namespace ui
