// Canvas: the drawing surface of the picture program. Owns the pixel grid
// of one picture, the stroke primitives the artists use (lines with a square
// pen, rectangles, ellipses, polygons, flood fill, specks), a deterministic
// random source; its pixels go to a BMP file through the tools' one BMP
// writer (tools/generators/bmp.h).
#pragma once

#include <cstdint>
#include <vector>

#include "bmp.h"

namespace art {

struct RGB {
  std::uint8_t r = 255, g = 255, b = 255;
  friend bool operator==(RGB, RGB) = default;
};

// The named colours the pictures may use.
inline constexpr RGB kWhite{255, 255, 255};
inline constexpr RGB kBlack{0, 0, 0};
inline constexpr RGB kRed{255, 0, 0};
inline constexpr RGB kDarkRed{128, 0, 0};
inline constexpr RGB kGreen{0, 128, 0};
inline constexpr RGB kSpringGreen{0, 255, 128};
inline constexpr RGB kBlue{0, 0, 255};
inline constexpr RGB kBlueViolet{64, 0, 255};
inline constexpr RGB kLightBlue{128, 128, 255};
inline constexpr RGB kCyan{0, 255, 255};
inline constexpr RGB kLightCyan{128, 255, 255};
inline constexpr RGB kYellow{255, 255, 0};
inline constexpr RGB kOrange{255, 128, 64};
inline constexpr RGB kBrown{128, 64, 0};
inline constexpr RGB kLightGrey{192, 192, 192};
inline constexpr RGB kGrey{128, 128, 128};
inline constexpr RGB kDarkTeal{0, 64, 64};
inline constexpr RGB kMagenta{255, 0, 255};
inline constexpr RGB kPink{255, 0, 128};
inline constexpr RGB kPurple{128, 0, 128};
inline constexpr RGB kNavy{0, 0, 128};
inline constexpr RGB kOlive{128, 128, 0};
inline constexpr RGB kTeal{0, 128, 128};

struct Pt {
  int x = 0, y = 0;
};

// A small deterministic generator (xorshift32), so that every run of the
// drawing program produces byte-identical pictures.
class Rng {
 public:
  explicit Rng(std::uint32_t seed) : s_(seed ? seed : 0x9e3779b9u) {}
  std::uint32_t next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    return s_;
  }
  // Uniform in [lo, hi], both ends included.
  int range(int lo, int hi) { return lo + static_cast<int>(next() % static_cast<std::uint32_t>(hi - lo + 1)); }

 private:
  std::uint32_t s_;
};

class Canvas {
 public:
  Canvas(int w, int h, RGB fill = kWhite);

  int width() const { return w_; }
  int height() const { return h_; }
  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }

  // Pixels outside the canvas are ignored on write and read as white.
  void set(int x, int y, RGB c);
  RGB get(int x, int y) const;

  // Square pen of side `pen` centred on each point of the stroke (for even
  // pens the extra pixel lies to the right and below).
  void plot(int x, int y, RGB c, int pen = 1);
  void line(int x0, int y0, int x1, int y1, RGB c, int pen = 1);
  void polyline(const std::vector<Pt>& pts, RGB c, int pen = 1);
  void polygon(const std::vector<Pt>& pts, RGB c, int pen = 1);  // closed outline
  void fillPolygon(const std::vector<Pt>& pts, RGB c);           // even-odd scanline fill

  // Rectangles take inclusive corners; the frame grows inwards by `thick`.
  void fillRect(int x0, int y0, int x1, int y1, RGB c);
  void frame(int x0, int y0, int x1, int y1, RGB c, int thick = 1);

  // Axis-aligned ellipse centred on (cx, cy) with radii rx, ry.
  void ellipse(int cx, int cy, int rx, int ry, RGB c, int pen = 1);
  void fillEllipse(int cx, int cy, int rx, int ry, RGB c);

  // Four-connected flood fill of the region of the colour found at (x, y).
  void floodFill(int x, int y, RGB c);

  // Copies every pixel of `src` to (dx, dy) + its position.
  void blit(const Canvas& src, int dx, int dy);

  // Replaces every pixel of colour `from` by `to`.
  void replace(RGB from, RGB to);

  // The picture's pixels, and its 24-bit BMP file.
  bmp::Image image() const;
  std::vector<std::uint8_t> toBmp() const;

 private:
  int w_, h_;
  std::vector<RGB> px_;
};

}  // namespace art
