// Geometry and colour values of the UI layer: points, rectangles (half-open,
// x from left to left + width), colours and the desktop's system colours, and
// Region, the small set of rectangles a window must paint again.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace ui {

struct Point {
  int x = 0, y = 0;
  friend bool operator==(Point, Point) = default;
};

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;

  int right() const { return x + w; }
  int bottom() const { return y + h; }
  bool empty() const { return w <= 0 || h <= 0; }
  bool contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
  Rect intersect(const Rect& r) const {
    const int l = std::max(x, r.x), t = std::max(y, r.y);
    const int rr = std::min(right(), r.right()), b = std::min(bottom(), r.bottom());
    return {l, t, std::max(0, rr - l), std::max(0, b - t)};
  }
  Rect unite(const Rect& r) const {
    if (empty()) return r;
    if (r.empty()) return *this;
    const int l = std::min(x, r.x), t = std::min(y, r.y);
    return {l, t, std::max(right(), r.right()) - l, std::max(bottom(), r.bottom()) - t};
  }
  Rect translated(int dx, int dy) const { return {x + dx, y + dy, w, h}; }
  long long area() const { return empty() ? 0 : 1LL * w * h; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

struct Color {
  std::uint8_t r = 0, g = 0, b = 0;
  // The pixel format of every buffer in the layer: 0x00RRGGBB.
  constexpr std::uint32_t pixel() const { return (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b; }
  static constexpr Color fromPixel(std::uint32_t p) {
    return {static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8), static_cast<std::uint8_t>(p)};
  }
  friend bool operator==(Color, Color) = default;
};

// The desktop's colours, as a classic desktop scheme draws them.
inline constexpr Color clBlack{0, 0, 0};
inline constexpr Color clWhite{255, 255, 255};
inline constexpr Color clRed{255, 0, 0};
inline constexpr Color clPurple{128, 0, 128};
inline constexpr Color clMoneyGreen{192, 220, 192};
inline constexpr Color clBtnFace{192, 192, 192};
inline constexpr Color clBtnHighlight{255, 255, 255};
inline constexpr Color clBtnShadow{128, 128, 128};
inline constexpr Color clBtnDkShadow{0, 0, 0};
inline constexpr Color clWindowText{0, 0, 0};
inline constexpr Color clBtnText{0, 0, 0};

// The parts of a window that must be painted again. Overlapping or touching
// rectangles are merged, and past a handful everything becomes one bounding
// box, so that a repaint stays a few rectangles at most.
class Region {
 public:
  void add(const Rect& r);
  void clear() { rects_.clear(); }
  bool empty() const { return rects_.empty(); }
  const std::vector<Rect>& rects() const { return rects_; }
  Rect bounds() const;

 private:
  static constexpr std::size_t kMaxRects = 8;
  std::vector<Rect> rects_;
};

}  // namespace ui
