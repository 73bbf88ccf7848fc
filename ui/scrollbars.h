// The automatic scroll bars of a window (a form with AutoScroll on): when
// they show, where they lie, how big their thumbs are, how they are painted,
// and what a press or a drag on them does to the window's scroll position.
#pragma once

#include <optional>

#include "ui/geometry.h"

namespace ui {

class Form;
class Painter;

class ScrollBars {
 public:
  enum class Bar { Horizontal, Vertical };
  static constexpr int kSize = 16;  // thickness of a bar, and side of its arrow boxes
  static constexpr int kLine = 8;   // what an arrow box scrolls by

  explicit ScrollBars(const Form& form) : form_(form) {}

  // The client area less the bars that show.
  Rect view() const;
  // Where a bar lies; empty when it does not show.
  Rect rect(Bar bar) const;
  void paint(Painter& p) const;

  // A press at client pixel (x, y): when it falls on a bar, returns the
  // scroll position it asks for (or starts dragging the thumb).
  bool press(int x, int y, Point& scrollTo);
  // While a thumb is dragged: the scroll position for the pointer at (x, y).
  bool drag(int x, int y, Point& scrollTo) const;
  bool dragging() const { return dragBar_.has_value(); }
  void endDrag() { dragBar_.reset(); }

 private:
  struct Layout {
    bool horizontal = false, vertical = false;
  };
  struct Thumb {
    int trackStart, trackLength, start, length, maxScroll;
  };
  Layout layout() const;
  Thumb thumb(Bar bar) const;

  const Form& form_;
  std::optional<Bar> dragBar_;  // the bar whose thumb is being dragged
  int dragGrab_ = 0;            // where on the thumb the drag took hold
};

}  // namespace ui
