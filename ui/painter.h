// Painting into pixel buffers: PixelBuffer is a window's client area as
// 0x00RRGGBB pixels; Painter draws rectangles, lines, bitmaps (with key-colour
// transparency) and text into one, always clipped to a rectangle.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "ui/bitmap.h"
#include "ui/geometry.h"

namespace ui {

class Font;

class PixelBuffer {
 public:
  void resize(int w, int h);
  int width() const { return w_; }
  int height() const { return h_; }
  Rect rect() const { return {0, 0, w_, h_}; }
  std::uint32_t* row(int y) { return &px_[static_cast<std::size_t>(y) * w_]; }
  const std::uint32_t* row(int y) const { return &px_[static_cast<std::size_t>(y) * w_]; }
  std::uint32_t pixel(int x, int y) const { return px_[static_cast<std::size_t>(y) * w_ + x]; }
  Color color(int x, int y) const { return Color::fromPixel(pixel(x, y)); }
  const std::uint32_t* data() const { return px_.data(); }
  std::size_t strideBytes() const { return static_cast<std::size_t>(w_) * 4; }

 private:
  int w_ = 0, h_ = 0;
  std::vector<std::uint32_t> px_;
};

class Painter {
 public:
  Painter(PixelBuffer& buf, const Rect& clip);

  // A painter for a part: coordinates are shifted by (dx, dy) and the clip is
  // narrowed to `localClip` (given in the new coordinates).
  Painter sub(int dx, int dy, const Rect& localClip) const;
  bool nothingToPaint() const { return clip_.empty(); }

  void fillRect(const Rect& r, Color c);
  void hline(int x0, int x1, int y, Color c);  // x0..x1 inclusive
  void vline(int x, int y0, int y1, Color c);  // y0..y1 inclusive
  void setPixel(int x, int y, Color c);
  // Draws the bitmap at its natural size with its top-left at (x, y); with
  // `transparent`, pixels of the key colour are left undrawn.
  void drawBitmap(const Bitmap& bmp, int x, int y, bool transparent);
  // One line of text with the top of its line box at (x, y).
  void drawText(const Font& font, int x, int y, std::string_view utf8, Color c);
  // A dotted rectangle outline, as keyboard focus is drawn.
  void focusRect(const Rect& r);

 private:
  Painter(PixelBuffer& buf, Rect clip, int dx, int dy) : buf_(&buf), clip_(clip), dx_(dx), dy_(dy) {}

  PixelBuffer* buf_;
  Rect clip_;  // in buffer coordinates
  int dx_ = 0, dy_ = 0;
};

}  // namespace ui
