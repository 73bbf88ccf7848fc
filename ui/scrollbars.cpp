/*
 * Works out a form's scroll bars afresh from its client size, content extent and scroll position
 * on each call, so there is no cached geometry to update. The layout decides the view, the view
 * places the bars, and the thumb is measured from both; painting and hit-testing share these
 * results and so agree. The one state kept is the drag, begun by a press on a thumb and held until
 * endDrag(). Presses and drags only propose a scroll position, which is not limited to the valid
 * range here.
 */
#include "ui/scrollbars.h"

#include <algorithm>

#include "ui/form.h"
#include "ui/painter.h"

namespace ui {

namespace {

enum class Arrow { Left, Right, Up, Down };

// The order of the lines matters, as later ones cover earlier ones. The light edges stop one pixel
// short, so that the dark edges own the top right and bottom left corners.
void raisedBox(Painter& p, const Rect& r) {
  p.fillRect(r, clBtnFace);
  p.hline(r.x, r.right() - 2, r.y, clBtnHighlight);
  p.vline(r.x, r.y, r.bottom() - 2, clBtnHighlight);
  p.hline(r.x, r.right() - 1, r.bottom() - 1, clBtnDkShadow);
  p.vline(r.right() - 1, r.y, r.bottom() - 1, clBtnDkShadow);
  p.hline(r.x + 1, r.right() - 2, r.bottom() - 2, clBtnShadow);
  p.vline(r.right() - 2, r.y + 1, r.bottom() - 2, clBtnShadow);
}

// A small black arrow head in the middle of an arrow box.
void arrow(Painter& p, const Rect& r, Arrow dir) {
  const int cx = r.x + r.w / 2 - 1, cy = r.y + r.h / 2 - 1;
  // Four strips of 1, 3, 5 and 7 pixels, from the tip to the base.
  for (int i = 0; i < 4; ++i) {
    switch (dir) {
      case Arrow::Left:
        p.vline(cx - 2 + i, cy - i, cy + i, clBlack);
        break;
      case Arrow::Right:
        p.vline(cx + 2 - i, cy - i, cy + i, clBlack);
        break;
      case Arrow::Up:
        p.hline(cx - i, cx + i, cy - 2 + i, clBlack);
        break;
      case Arrow::Down:
        p.hline(cx - i, cx + i, cy + 2 - i, clBlack);
        break;
    }
  }
}

}  // namespace

ScrollBars::Layout ScrollBars::layout() const {
  Layout l;
  if (!form_.AutoScroll) return l;
  const Point e = form_.contentExtent();
  const int w = form_.ClientWidth, h = form_.ClientHeight;
  l.horizontal = w < e.x;
  l.vertical = h < e.y;
  // One bar takes room from the other direction and may call for the other.
  if (l.horizontal && !l.vertical) l.vertical = h - kSize < e.y;
  // With a client area of 100 by 100 and content of 120 by 90, the horizontal bar leaves a height
  // of 84, so the vertical one shows too. One pass is enough: a bar added here means both show.
  if (l.vertical && !l.horizontal) l.horizontal = w - kSize < e.x;
  return l;
}

Rect ScrollBars::view() const {
  const Layout l = layout();
  return {0, 0, std::max(0, form_.ClientWidth - (l.vertical ? kSize : 0)),
          std::max(0, form_.ClientHeight - (l.horizontal ? kSize : 0))};
}

Rect ScrollBars::rect(Bar bar) const {
  const Layout l = layout();
  const Rect v = view();
  if (bar == Bar::Horizontal && l.horizontal) return {0, v.h, v.w, kSize};
  if (bar == Bar::Vertical && l.vertical) return {v.w, 0, kSize, v.h};
  return {};
}

ScrollBars::Thumb ScrollBars::thumb(Bar bar) const {
  const bool horizontal = bar == Bar::Horizontal;
  const Rect r = rect(bar);
  const Point e = form_.contentExtent();
  const Rect v = view();
  const int extent = horizontal ? e.x : e.y;
  const int page = horizontal ? v.w : v.h;
  const int scroll = horizontal ? form_.scrollPos().x : form_.scrollPos().y;
  Thumb t{};
  // Positions run along the bar in client pixels, past the first arrow box.
  t.trackStart = (horizontal ? r.x : r.y) + kSize;
  t.trackLength = std::max(0, (horizontal ? r.w : r.h) - 2 * kSize);
  // At least 1, because it is a divisor below.
  t.maxScroll = std::max(1, extent - page);
  // The thumb shows how much of the content the view holds, but never
  // shrinks below a size that can still be grabbed.
  t.length = std::clamp(extent > 0 ? t.trackLength * page / extent : t.trackLength, 8, std::max(8, t.trackLength));
  // For a view of 116 and content of 232, the track is 84 and the thumb 42; scrolled by 58 of 116,
  // it starts at 16 + 42 * 58 / 116 = 37.
  t.start = t.trackStart + (t.trackLength - t.length) * scroll / t.maxScroll;
  return t;
}

void ScrollBars::paint(Painter& p) const {
  for (const Bar bar : {Bar::Horizontal, Bar::Vertical}) {
    const Rect r = rect(bar);
    if (r.empty()) continue;
    const bool horizontal = bar == Bar::Horizontal;
    // The track is the classic checker of button face and highlight.
    for (int y = r.y; y < r.bottom(); ++y)
      for (int x = r.x; x < r.right(); ++x) p.setPixel(x, y, (x + y) % 2 ? clBtnHighlight : clBtnFace);
    const Rect first{r.x, r.y, kSize, kSize};
    const Rect last =
        horizontal ? Rect{r.right() - kSize, r.y, kSize, kSize} : Rect{r.x, r.bottom() - kSize, kSize, kSize};
    raisedBox(p, first);
    raisedBox(p, last);
    arrow(p, first, horizontal ? Arrow::Left : Arrow::Up);
    arrow(p, last, horizontal ? Arrow::Right : Arrow::Down);
    const Thumb t = thumb(bar);
    // On a shorter track the minimum thumb would cover the arrow boxes, so none is drawn.
    if (t.trackLength >= 8)
      raisedBox(p, horizontal ? Rect{t.start, r.y, t.length, kSize} : Rect{r.x, t.start, kSize, t.length});
  }
  // The corner where both bars meet.
  const Rect h = rect(Bar::Horizontal), v = rect(Bar::Vertical);
  // Each bar ends at the edge of the view, so this square belongs to neither.
  if (!h.empty() && !v.empty()) p.fillRect({v.x, h.y, v.w, h.h}, clBtnFace);
}

bool ScrollBars::press(int x, int y, Point& scrollTo) {
  for (const Bar bar : {Bar::Horizontal, Bar::Vertical}) {
    if (!rect(bar).contains(x, y)) continue;
    const bool horizontal = bar == Bar::Horizontal;
    const int pos = horizontal ? x : y;
    const int cur = horizontal ? form_.scrollPos().x : form_.scrollPos().y;
    const int page = horizontal ? view().w : view().h;
    const Thumb t = thumb(bar);
    // Stays the current position when the thumb is grabbed, so taking hold of it does not scroll.
    int next = cur;
    if (pos < t.trackStart) {
      next = cur - kLine;  // the first arrow box
    } else if (pos >= t.trackStart + t.trackLength) {
      next = cur + kLine;  // the last arrow box
    } else if (pos < t.start) {
      next = cur - page;  // the track before the thumb
    } else if (pos >= t.start + t.length) {
      next = cur + page;  // the track after it
    } else {
      dragBar_ = bar;
      // Remembered so that the thumb keeps its place under the pointer instead of jumping its
      // start there.
      dragGrab_ = pos - t.start;
    }
    scrollTo = horizontal ? Point{next, form_.scrollPos().y} : Point{form_.scrollPos().x, next};
    return true;
  }
  return false;
}

bool ScrollBars::drag(int x, int y, Point& scrollTo) const {
  if (!dragBar_) return false;
  const bool horizontal = *dragBar_ == Bar::Horizontal;
  const Thumb t = thumb(*dragBar_);
  const int room = std::max(1, t.trackLength - t.length);
  // The reverse of the start formula in thumb(): with the track at 16, room 42 and maxScroll 116,
  // a thumb start of 37 gives 21 * 116 / 42 = 58. A pointer beyond the track gives a value below 0
  // or above maxScroll.
  const int next = ((horizontal ? x : y) - dragGrab_ - t.trackStart) * t.maxScroll / room;
  scrollTo = horizontal ? Point{next, form_.scrollPos().y} : Point{form_.scrollPos().x, next};
  return true;
}

}  // namespace ui
