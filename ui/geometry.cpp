#include "ui/geometry.h"

namespace ui {

namespace {
bool touches(const Rect& a, const Rect& b) {
  return a.x <= b.right() && b.x <= a.right() && a.y <= b.bottom() && b.y <= a.bottom();
}
}  // namespace

void Region::add(const Rect& r) {
  if (r.empty()) return;
  Rect merged = r;
  // Fold in every rectangle the new one touches, repeating since a grown
  // rectangle can reach others.
  for (bool again = true; again;) {
    again = false;
    for (std::size_t i = 0; i < rects_.size(); ++i) {
      if (touches(rects_[i], merged)) {
        merged = merged.unite(rects_[i]);
        rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(i));
        again = true;
        break;
      }
    }
  }
  rects_.push_back(merged);
  if (rects_.size() > kMaxRects) {
    const Rect all = bounds();
    rects_.assign(1, all);
  }
}

Rect Region::bounds() const {
  Rect b;
  for (const Rect& r : rects_) b = b.unite(r);
  return b;
}

}  // namespace ui
