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

void Form::SetOuterSize(int width, int height) {
  const FrameExtents fe = app_.host().frameExtents(*this);
  ClientWidth = width - fe.left - fe.right;
  ClientHeight = height - fe.top - fe.bottom;
}

int Form::Width() const {
  const FrameExtents fe = app_.host().frameExtents(*this);
  return ClientWidth + fe.left + fe.right;
}

int Form::Height() const {
  const FrameExtents fe = app_.host().frameExtents(*this);
  return ClientHeight + fe.top + fe.bottom;
}

void Form::Close() {
  if (app_.MainForm == this) {
    app_.Terminate();
  } else {
    Visible = false;
  }
}

void Form::setCaption(const std::string& s) {
  if (s == Caption.get()) return;
  Caption.value_ = s;
  if (Visible) app_.host().captionChanged(*this);
}

void Form::setLeft(const int& v) { Left.value_ = v; }
void Form::setTop(const int& v) { Top.value_ = v; }

void Form::setClientWidth(const int& v) {
  if (v == ClientWidth) return;
  ClientWidth.value_ = v;
  resizeBuffer();
}

void Form::setClientHeight(const int& v) {
  if (v == ClientHeight) return;
  ClientHeight.value_ = v;
  resizeBuffer();
}

void Form::setColor(const ui::Color& c) {
  if (c == Color.get()) return;
  Color.value_ = c;
  invalidateAll();
}

void Form::setVisible(const bool& v) {
  if (v == Visible) return;
  Visible.value_ = v;
  if (v) {
    if (buffer_.width() != ClientWidth || buffer_.height() != ClientHeight) resizeBuffer();
    invalidateAll();
    app_.host().showWindow(*this);
    if (State != WindowState::Minimized) app_.activate(this);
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
  if (clientWidth == ClientWidth && clientHeight == ClientHeight) return;
  ClientWidth.value_ = clientWidth;
  ClientHeight.value_ = clientHeight;
  resizeBuffer();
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

void Form::paintRect(const Rect& r) {
  Painter p(buffer_, r);
  if (p.nothingToPaint()) return;
  p.fillRect(buffer_.rect(), Color);
  const std::vector<Control*> order = stackingOrder();
  // Pictures and labels in stacking order, then the push buttons above them.
  // Each paints in its container's coordinates, clipped to what of its box
  // can be seen.
  for (int pass = 0; pass < 2; ++pass) {
    for (const Control* c : order) {
      if (c->isButton() != (pass == 1) || !c->showing()) continue;
      const Point o = c->parent()->containerOrigin();
      const int dx = o.x - scroll_.x, dy = o.y - scroll_.y;
      Painter cp = p.sub(dx, dy, c->clipRect().translated(-dx, -dy));
      if (!cp.nothingToPaint()) c->paint(cp);
    }
  }
  const Rect h = hScrollBarRect(), v = vScrollBarRect();
  if (!h.empty()) paintScrollBar(p, h, true);
  if (!v.empty()) paintScrollBar(p, v, false);
  if (!h.empty() && !v.empty()) p.fillRect({v.x, h.y, v.w, h.h}, clBtnFace);
}

// --- Hit testing ------------------------------------------------------------

Control* Form::controlAt(int x, int y) const {
  if (!viewRect().contains(x, y)) return nullptr;
  const std::vector<Control*> order = stackingOrder();
  // A push button under the point takes the press first, the later one over
  // the earlier; then the last shown element whose box holds the point.
  for (int pass = 0; pass < 2; ++pass) {
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
      Control* c = *it;
      if (c->isButton() == (pass == 0) && c->showing() && c->clipRect().contains(x, y)) return c;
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
  if (captured_ || dragBar_) return;
  if (scrollBarPress(x, y)) return;
  Control* c = controlAt(x, y);
  if (!c) return;
  captured_ = c;
  captureDouble_ = doubleClick;
  c->mouseDown(x, y);
}

void Form::releaseCapture() {
  if (captured_ && captured_->isButton()) static_cast<Button*>(captured_)->setDownLook(false, false);
  captured_ = nullptr;
  dragBar_ = 0;
}

void Form::releaseAt(int x, int y) {
  dragBar_ = 0;
  Control* c = captured_;
  captured_ = nullptr;
  if (!c) return;
  // The element that took the press gets the click if the release point lies
  // inside its box as it stands now, moved or hidden meanwhile or not.
  const bool inside = c->formRect().contains(x, y);
  if (c->isButton()) {
    c->mouseMoveCaptured(inside);
    c->mouseUpCaptured();
    return;
  }
  // The second press of a double click runs no picture's click handler.
  if (inside && !(captureDouble_ && c->isPicture()) && c->OnClick) c->OnClick(c);
}

// --- Keyboard focus ---------------------------------------------------------

namespace {
std::vector<Control*> tabStops(const std::vector<Control*>& order) {
  std::vector<Control*> stops;
  for (Control* c : order)
    if (c->isTabStop() && c->showing()) stops.push_back(c);
  std::stable_sort(stops.begin(), stops.end(), [](const Control* a, const Control* b) {
    return static_cast<const Button*>(a)->TabOrder < static_cast<const Button*>(b)->TabOrder;
  });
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
  auto* button = focused_ && focused_->isButton() ? static_cast<Button*>(focused_) : nullptr;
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
    case Key::Space:
      if (button) button->keyPress(true);
      break;
    case Key::Enter:
      if (button && button->OnClick) button->OnClick(button);
      break;
    case Key::Other:
      break;
  }
}

void Form::keyUp(Key key) {
  if (key == Key::Space && focused_ && focused_->isButton()) static_cast<Button*>(focused_)->keyPress(false);
}

void Form::activated() {
  if (!focused_ || !focused_->isTabStop()) focusFirst();
  activeChanged();
}

void Form::activeChanged() {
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

void Form::layoutScrollBars(bool& h, bool& v) const {
  h = v = false;
  if (!AutoScroll) return;
  const Point e = contentExtent();
  h = ClientWidth < e.x;
  v = ClientHeight < e.y;
  if (h && !v) v = ClientHeight - kScrollBarSize < e.y;
  if (v && !h) h = ClientWidth - kScrollBarSize < e.x;
}

Rect Form::viewRect() const {
  bool h, v;
  layoutScrollBars(h, v);
  return {0, 0, std::max(0, ClientWidth - (v ? kScrollBarSize : 0)),
          std::max(0, ClientHeight - (h ? kScrollBarSize : 0))};
}

Rect Form::hScrollBarRect() const {
  bool h, v;
  layoutScrollBars(h, v);
  if (!h) return {};
  const Rect view = viewRect();
  return {0, view.h, view.w, kScrollBarSize};
}

Rect Form::vScrollBarRect() const {
  bool h, v;
  layoutScrollBars(h, v);
  if (!v) return {};
  const Rect view = viewRect();
  return {view.w, 0, kScrollBarSize, view.h};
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

namespace {
struct Thumb {
  int trackStart, trackLength, start, length, maxScroll;
};

Thumb thumbOf(const Rect& bar, bool horizontal, int extent, int view, int scroll) {
  const int s = Form::kScrollBarSize;
  Thumb t{};
  t.trackStart = (horizontal ? bar.x : bar.y) + s;
  t.trackLength = std::max(0, (horizontal ? bar.w : bar.h) - 2 * s);
  t.maxScroll = std::max(1, extent - view);
  t.length = std::clamp(extent > 0 ? t.trackLength * view / extent : t.trackLength, 8, std::max(8, t.trackLength));
  t.start = t.trackStart + (t.trackLength - t.length) * scroll / t.maxScroll;
  return t;
}

void raisedBox(Painter& p, const Rect& r) {
  p.fillRect(r, clBtnFace);
  p.hline(r.x, r.right() - 2, r.y, clBtnHighlight);
  p.vline(r.x, r.y, r.bottom() - 2, clBtnHighlight);
  p.hline(r.x, r.right() - 1, r.bottom() - 1, clBtnDkShadow);
  p.vline(r.right() - 1, r.y, r.bottom() - 1, clBtnDkShadow);
  p.hline(r.x + 1, r.right() - 2, r.bottom() - 2, clBtnShadow);
  p.vline(r.right() - 2, r.y + 1, r.bottom() - 2, clBtnShadow);
}

// A small black arrow head pointing left (0), right (1), up (2) or down (3).
void arrow(Painter& p, const Rect& r, int dir) {
  const int cx = r.x + r.w / 2 - 1, cy = r.y + r.h / 2 - 1;
  for (int i = 0; i < 4; ++i) {
    switch (dir) {
      case 0:
        p.vline(cx - 2 + i, cy - i, cy + i, clBlack);
        break;
      case 1:
        p.vline(cx + 2 - i, cy - i, cy + i, clBlack);
        break;
      case 2:
        p.hline(cx - i, cx + i, cy - 2 + i, clBlack);
        break;
      default:
        p.hline(cx - i, cx + i, cy + 2 - i, clBlack);
        break;
    }
  }
}
}  // namespace

void Form::paintScrollBar(Painter& p, const Rect& bar, bool horizontal) const {
  const int s = kScrollBarSize;
  // The track is the classic checker of button face and highlight.
  for (int y = bar.y; y < bar.bottom(); ++y)
    for (int x = bar.x; x < bar.right(); ++x) p.setPixel(x, y, (x + y) % 2 ? clBtnHighlight : clBtnFace);
  const Rect first = horizontal ? Rect{bar.x, bar.y, s, s} : Rect{bar.x, bar.y, s, s};
  const Rect last = horizontal ? Rect{bar.right() - s, bar.y, s, s} : Rect{bar.x, bar.bottom() - s, s, s};
  raisedBox(p, first);
  raisedBox(p, last);
  arrow(p, first, horizontal ? 0 : 2);
  arrow(p, last, horizontal ? 1 : 3);
  const Point e = contentExtent();
  const Rect view = viewRect();
  const Thumb t = horizontal ? thumbOf(bar, true, e.x, view.w, scroll_.x) : thumbOf(bar, false, e.y, view.h, scroll_.y);
  if (t.trackLength >= 8)
    raisedBox(p, horizontal ? Rect{t.start, bar.y, t.length, s} : Rect{bar.x, t.start, s, t.length});
}

bool Form::scrollBarPress(int x, int y) {
  const Point e = contentExtent();
  const Rect view = viewRect();
  for (int bar = 1; bar <= 2; ++bar) {
    const bool horizontal = bar == 1;
    const Rect r = horizontal ? hScrollBarRect() : vScrollBarRect();
    if (!r.contains(x, y)) continue;
    const int pos = horizontal ? x : y;
    const int cur = horizontal ? scroll_.x : scroll_.y;
    const int page = horizontal ? view.w : view.h;
    const Thumb t = thumbOf(r, horizontal, horizontal ? e.x : e.y, page, cur);
    int next = cur;
    if (pos < t.trackStart) {
      next = cur - kScrollLine;
    } else if (pos >= t.trackStart + t.trackLength) {
      next = cur + kScrollLine;
    } else if (pos < t.start) {
      next = cur - page;
    } else if (pos >= t.start + t.length) {
      next = cur + page;
    } else {
      dragBar_ = bar;
      dragGrab_ = pos - t.start;
    }
    if (horizontal) {
      scrollTo(next, scroll_.y);
    } else {
      scrollTo(scroll_.x, next);
    }
    return true;
  }
  return false;
}

void Form::moveTo(int x, int y) {
  if (dragBar_) {
    const bool horizontal = dragBar_ == 1;
    const Rect r = horizontal ? hScrollBarRect() : vScrollBarRect();
    const Point e = contentExtent();
    const Rect view = viewRect();
    const Thumb t = thumbOf(r, horizontal, horizontal ? e.x : e.y, horizontal ? view.w : view.h,
                            horizontal ? scroll_.x : scroll_.y);
    const int room = std::max(1, t.trackLength - t.length);
    const int pos = (horizontal ? x : y) - dragGrab_ - t.trackStart;
    const int next = pos * t.maxScroll / room;
    if (horizontal) {
      scrollTo(next, scroll_.y);
    } else {
      scrollTo(scroll_.x, next);
    }
    return;
  }
  if (captured_ && captured_->isButton()) captured_->mouseMoveCaptured(captured_->formRect().contains(x, y));
}

}  // namespace ui
