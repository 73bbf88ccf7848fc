// The backdrop of the game board: a park seen from the side. A light grey
// path slopes down to the right across a spring-green field; a litter bin
// stands on the path at the left, a tree at the right; clouds of sprayed
// green dots hang over the field; and a tangle of crossed black poles stands
// across the whole scene near its middle. The poles mark where the catch
// zones of the lanes end, so they must sit around board x 200.
//
// The bitmap is placed on the board 16 pixels left of and 8 pixels above the
// client area, so every place below is given in board pixels and shifted by
// (16, 8) when drawn. The bitmap's first 16 columns and 8 rows are hidden on
// the board but are painted all the same.
#include <algorithm>
#include <cmath>
#include <vector>

#include "drawings.h"

namespace art {
namespace {

constexpr int kWidth = 494, kHeight = 302;
constexpr int kOffX = 16, kOffY = 8;  // board (x, y) is bitmap (x + 16, y + 8)
// The bitmap's columns in board coordinates: -16 to 477.
constexpr int kLeft = -kOffX, kRight = kWidth - kOffX - 1;

// The canvas addressed in board pixels.
class Board {
 public:
  Board() : c_(kWidth, kHeight, kSpringGreen) {}
  Canvas& canvas() { return c_; }

  void set(int x, int y, RGB c) { c_.set(x + kOffX, y + kOffY, c); }
  RGB get(int x, int y) const { return c_.get(x + kOffX, y + kOffY); }
  void line(int x0, int y0, int x1, int y1, RGB c, int pen = 1) {
    c_.line(x0 + kOffX, y0 + kOffY, x1 + kOffX, y1 + kOffY, c, pen);
  }
  void fillRect(int x0, int y0, int x1, int y1, RGB c) {
    c_.fillRect(x0 + kOffX, y0 + kOffY, x1 + kOffX, y1 + kOffY, c);
  }
  void ellipse(int cx, int cy, int rx, int ry, RGB c, int pen = 1) {
    c_.ellipse(cx + kOffX, cy + kOffY, rx, ry, c, pen);
  }
  void fillEllipse(int cx, int cy, int rx, int ry, RGB c) { c_.fillEllipse(cx + kOffX, cy + kOffY, rx, ry, c); }
  void floodFill(int x, int y, RGB c) { c_.floodFill(x + kOffX, y + kOffY, c); }

 private:
  Canvas c_;
};

// The path's edges are straight lines 3 pixels thick; these give the middle
// row of each edge in board column x. At x 0 the top edge covers rows 200 to
// 202 and the bottom edge rows 247 to 249; at x 477, rows 230 to 232 and 286
// to 288.
int topEdgeRow(int x) { return static_cast<int>(std::lround(201.0 + 30.0 * x / 477.0)); }
int bottomEdgeRow(int x) { return static_cast<int>(std::lround(248.0 + 39.0 * x / 477.0)); }

void drawPath(Board& b) {
  for (int x = kLeft; x <= kRight; ++x) {
    const int top = topEdgeRow(x), bottom = bottomEdgeRow(x);
    for (int y = top - 1; y <= top + 1; ++y) b.set(x, y, kBlack);
    for (int y = top + 2; y <= bottom - 2; ++y) b.set(x, y, kLightGrey);
    for (int y = bottom - 1; y <= bottom + 1; ++y) b.set(x, y, kBlack);
  }
}

// Dirt on the left part of the path and on the grass just below it: little
// clusters of black specks, single pixels and short dashes.
void drawDirt(Board& b) {
  Rng rng(0x5eed0d17);
  const Pt clusters[] = {{26, 226},  {44, 241},  {31, 262},  {63, 233},  {78, 252},  {58, 268}, {96, 238},
                         {104, 262}, {121, 250}, {132, 272}, {146, 240}, {155, 262}, {88, 273}};
  for (const Pt& p : clusters) {
    const int n = rng.range(6, 11);
    for (int i = 0; i < n; ++i) {
      const int x = std::clamp(p.x + rng.range(-6, 6), 19, 162);
      const int y = std::clamp(p.y + rng.range(-4, 4), 219, 278);
      b.set(x, y, kBlack);
      if (rng.range(0, 2) == 0 && x + 1 <= 162) b.set(x + 1, y, kBlack);
    }
  }
}

// The litter bin: an upright grey cylinder with a black outline standing on
// the path's top edge; its open top is a red-filled ellipse.
void drawBin(Board& b) {
  constexpr int cx = 35, rx = 27;         // x 8 to 62
  constexpr int topY = 145, topRy = 8;    // rim rows 137 to 153
  constexpr int footY = 197, footRy = 7;  // lowest row 204
  // Body: the side lines and the front half of the foot, then grey inside.
  b.line(cx - rx, topY, cx - rx, footY, kBlack);
  b.line(cx + rx, topY, cx + rx, footY, kBlack);
  for (int x = -rx; x <= rx; ++x) {
    const double t = static_cast<double>(x) / rx;
    const int y = footY + static_cast<int>(std::lround(footRy * std::sqrt(1.0 - t * t)));
    b.set(cx + x, y, kBlack);
    b.set(cx + x, y + 1, kBlack);
  }
  b.fillRect(cx - rx + 1, topY, cx + rx - 1, footY, kGrey);
  for (int x = -rx + 1; x < rx; ++x) {
    const double t = static_cast<double>(x) / rx;
    const int bottom = footY + static_cast<int>(std::lround(footRy * std::sqrt(1.0 - t * t)));
    for (int y = footY; y < bottom; ++y) b.set(cx + x, y, kGrey);
  }
  // Two hoops round the body, bent like the foot, and a light gleam.
  for (int hoop : {162, 182}) {
    for (int x = -rx; x <= rx; ++x) {
      const double t = static_cast<double>(x) / rx;
      b.set(cx + x, hoop + static_cast<int>(std::lround(6.0 * std::sqrt(1.0 - t * t))), kBlack);
    }
  }
  b.fillRect(cx - 17, topY + 10, cx - 15, footY - 2, kLightGrey);
  b.fillRect(cx - 11, topY + 11, cx - 11, footY - 6, kLightGrey);
  // The open top: the rim, a thick black ellipse, filled red inside.
  b.fillEllipse(cx, topY, rx, topRy, kRed);
  b.ellipse(cx, topY, rx, topRy, kBlack, 2);
  b.ellipse(cx, topY, rx - 1, topRy - 1, kBlack);
}

// The tree at the right: a thin brown trunk rooted in the path's top edge
// and a wide dark teal crown with a green outline and a few green leaf
// strokes on it.
void drawTree(Board& b) {
  b.fillRect(383, 120, 387, 230, kBrown);
  constexpr int cx = 388, cy = 95, rx = 75, ry = 41;  // crown x 313 to 463, rows 54 to 136
  b.fillEllipse(cx, cy, rx, ry, kDarkTeal);
  b.ellipse(cx, cy, rx, ry, kGreen);
  b.ellipse(cx, cy, rx - 1, ry - 1, kGreen);
  Rng rng(0x7ee51de);
  // Leaf scallops: little green cups in loose rows over the crown, kept
  // inside the outline.
  for (int row = cy - ry + 10; row <= cy + ry - 8; row += 9) {
    const double t = static_cast<double>(row - cy) / ry;
    const int half = static_cast<int>((rx - 10) * std::sqrt(1.0 - t * t));
    for (int x = cx - half + rng.range(0, 6); x + 6 <= cx + half; x += rng.range(11, 17)) {
      const int y = row + rng.range(-2, 2);
      b.set(x, y, kGreen);
      b.line(x + 1, y + 1, x + 4, y + 1, kGreen);
      b.set(x + 5, y, kGreen);
    }
  }
}

// A cloud of sprayed green dots, as the spray can of a paint program leaves
// it: dots fall thickest near the middle and thin out towards the rim. Dots
// only land on bare field and never leave the box (x0, y0)-(x1, y1).
void spray(Board& b, Rng& rng, int cx, int cy, int rx, int ry, int dots, int x0, int y0, int x1, int y1) {
  for (int i = 0; i < dots; ++i) {
    const double a = rng.range(0, 3599) * 3.14159265 / 1800.0;
    const double r = rng.range(0, 1000) / 1000.0;
    const int x = cx + static_cast<int>(std::lround(r * rx * std::cos(a)));
    const int y = cy + static_cast<int>(std::lround(r * ry * std::sin(a)));
    if (x < x0 || x > x1 || y < y0 || y > y1) continue;
    if (b.get(x, y) == kSpringGreen) b.set(x, y, kGreen);
  }
}

void drawFoliage(Board& b) {
  Rng rng(0xf011a6e);
  // Over the upper left and the middle of the field.
  struct Cloud {
    int cx, cy, rx, ry, dots;
  };
  const Cloud clouds[] = {{52, 42, 30, 22, 320},   {104, 30, 26, 14, 180},  {88, 86, 34, 24, 360},
                          {40, 104, 18, 16, 120},  {140, 120, 26, 20, 240}, {96, 160, 30, 20, 280},
                          {168, 58, 20, 16, 140},  {236, 40, 34, 20, 320},  {262, 96, 22, 26, 260},
                          {224, 150, 30, 22, 300}, {150, 182, 22, 14, 150}, {266, 182, 18, 14, 120}};
  for (const Cloud& c : clouds) spray(b, rng, c.cx, c.cy, c.rx, c.ry, c.dots, 21, 17, 285, 200);
  // A small one left of the trunk, under the crown.
  spray(b, rng, 353, 174, 17, 18, 200, 335, 155, 370, 192);
}

// The barrier: poles about 3 pixels thick laid across each other, standing
// through the whole height of the scene and leaning to the right towards
// the top. It is narrowest across lane 2 and spreads out on the path, where
// two poles cross in an X.
void drawBarrier(Board& b) {
  struct Pole {
    int x0, y0, x1, y1;
  };
  const Pole poles[] = {
      // Three long poles fanning out from the top edge, down to the left.
      {225, -8, 170, 190},
      {231, -8, 186, 100},
      {239, -8, 175, 130},
      // Braces across lane 1.
      {165, 50, 226, 12},
      {174, 22, 212, 66},
      // Braces across lane 2, where the tangle is narrowest.
      {204, 76, 165, 140},
      {168, 84, 200, 150},
      // Poles rising from the foot of the scene.
      {167, 293, 190, 140},
      {196, 293, 204, 145},
      {182, 150, 226, 293},
      // Braces across lane 3.
      {244, 166, 172, 228},
      {178, 170, 238, 215},
      // The X on the path.
      {265, 236, 215, 292},
      {215, 236, 265, 292},
  };
  for (const Pole& p : poles) b.line(p.x0, p.y0, p.x1, p.y1, kBlack, 3);
}

}  // namespace

Canvas drawBackdrop() {
  Board b;
  drawPath(b);
  drawDirt(b);
  drawTree(b);
  drawFoliage(b);
  drawBin(b);
  drawBarrier(b);
  return b.canvas();
}

}  // namespace art
