// The two frames of the welcome window's pot animation: a blue cooking pot
// seen from the side, first with its lid shut and steam rising from it, then
// with the lid thrown up by a bark ("haf!"). The window shows them in turn,
// a second each, in the same place; so that the pot itself stands still and
// only the lid jumps, both share one lower pot: rows 58 to 103 are
// byte-identical, and only the lid, the knob, the steam and the lettering
// differ above them.
#include <algorithm>
#include <cmath>
#include <vector>

#include "drawings.h"

namespace art {
namespace {

constexpr int kWidth = 150;
constexpr int kHeight = 104;
constexpr int kFirstSharedRow = 58;

// Fills the oval that fits exactly in the box x0..x1, y0..y1 (both
// inclusive), leaving out rows below `lastRow`. With `ring` > 0 only a band
// that thick along the rim is painted and the middle stays as it was.
void oval(Canvas& c, int x0, int y0, int x1, int y1, RGB colour, int ring = 0, int lastRow = kHeight) {
  const double cx = (x0 + x1 + 1) / 2.0, cy = (y0 + y1 + 1) / 2.0;
  const double rx = (x1 - x0 + 1) / 2.0, ry = (y1 - y0 + 1) / 2.0;
  for (int y = y0; y <= y1 && y <= lastRow; ++y)
    for (int x = x0; x <= x1; ++x) {
      const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
      if ((dx * dx) / (rx * rx) + (dy * dy) / (ry * ry) > 1.0) continue;
      if (ring > 0) {
        const double ix = rx - ring, iy = ry - ring;
        if (ix > 0 && iy > 0 && (dx * dx) / (ix * ix) + (dy * dy) / (iy * iy) <= 1.0) continue;
      }
      c.set(x, y, colour);
    }
}

// Fills an oval with half-axes a and b turned by `turn` radians about
// (cx, cy); used for the knob of the tilted lid.
void turnedOval(Canvas& c, double cx, double cy, double a, double b, double turn, RGB colour) {
  const double cs = std::cos(turn), sn = std::sin(turn);
  const int reach = static_cast<int>(std::ceil(std::max(a, b))) + 1;
  for (int y = static_cast<int>(cy) - reach; y <= static_cast<int>(cy) + reach; ++y)
    for (int x = static_cast<int>(cx) - reach; x <= static_cast<int>(cx) + reach; ++x) {
      const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
      const double u = dx * cs + dy * sn, v = -dx * sn + dy * cs;
      if ((u * u) / (a * a) + (v * v) / (b * b) <= 1.0) c.set(x, y, colour);
    }
}

// Scatters black steam flecks inside the polygon `area`: single dots
// and short two-pixel dashes, thinning out towards the top as steam does.
void steam(Canvas& c, Rng& rng, const std::vector<Pt>& area, int count) {
  Canvas mask(kWidth, kHeight);
  mask.fillPolygon(area, kBlack);
  int top = kHeight, bottom = 0;
  for (const Pt& p : area) {
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
  }
  int placed = 0;
  for (int tries = 0; placed < count && tries < count * 50; ++tries) {
    const int x = rng.range(0, kWidth - 1), y = rng.range(top, bottom);
    if (mask.get(x, y) != kBlack) continue;
    // Fewer flecks high up: reject some in proportion to the height.
    if (rng.range(0, bottom - top) > (y - top) + (bottom - top) / 3) continue;
    c.set(x, y, kBlack);
    if (rng.range(0, 3) == 0 && mask.get(x + 1, y) == kBlack) c.set(x + 1, y, kBlack);
    ++placed;
  }
}

// The part both frames share: the two ring handles, the body from the lid's
// seat (row 46) down to its rounded bottom at row 89, and the bubbles
// boiling in its lower right.
Canvas lowerPot() {
  Canvas c(kWidth, kHeight);
  // Ring handles first, so that the body hides their inner halves and they
  // read as loops riveted to its sides.
  oval(c, 19, 55, 31, 75, kLightBlue, 3);
  oval(c, 120, 55, 135, 75, kLightBlue, 3);

  const std::vector<Pt> body = {{28, 46},  {124, 46}, {124, 77}, {122, 83}, {117, 87},
                                {110, 89}, {42, 89},  {35, 87},  {30, 83},  {28, 77}};
  const std::vector<Pt> inner = {{30, 48},  {122, 48}, {122, 77}, {120, 82}, {116, 85},
                                 {109, 87}, {43, 87},  {36, 85},  {32, 82},  {30, 77}};
  c.fillPolygon(body, kLightBlue);
  c.fillPolygon(inner, kBlueViolet);
  // A band below the rim, as on an enamel pot.
  c.line(30, 55, 122, 55, kLightBlue);

  // Bubbles: a few hollow rings and loose dots in the lower right.
  const Pt rings[] = {{104, 66}, {113, 72}, {96, 78}, {108, 80}, {86, 71}};
  for (const Pt& p : rings) {
    c.line(p.x - 1, p.y - 2, p.x + 1, p.y - 2, kCyan);
    c.line(p.x - 1, p.y + 2, p.x + 1, p.y + 2, kCyan);
    c.line(p.x - 2, p.y - 1, p.x - 2, p.y + 1, kCyan);
    c.line(p.x + 2, p.y - 1, p.x + 2, p.y + 1, kCyan);
  }
  const Pt dots[] = {{115, 63}, {92, 65}, {101, 73}, {115, 78}, {89, 82}, {102, 84}, {80, 78}, {108, 60}};
  for (const Pt& p : dots) c.fillRect(p.x, p.y, p.x + 1, p.y + 1, kCyan);
  return c;
}

// Puts the shared lower pot back over rows 58 and below, so that nothing
// drawn for one frame alone can make the frames differ there.
void restoreLowerPot(Canvas& c, const Canvas& lower) {
  for (int y = kFirstSharedRow; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) c.set(x, y, lower.get(x, y));
}

}  // namespace

// First frame: the lid shut, a black seam where it meets the pot, and steam
// curling up from it to the upper right, out past the picture's edge.
Canvas drawPotClosed() {
  const Canvas lower = lowerPot();
  Canvas c = lower;
  // Domed lid: the top half of a flat oval resting on the rim.
  oval(c, 28, 34, 124, 58, kLightBlue, 0, 45);
  oval(c, 30, 36, 122, 56, kBlueViolet, 0, 45);
  // The seam between lid and pot, a little wider than the pot.
  c.fillRect(26, 46, 126, 47, kBlack);
  // Knob: a flat oval sitting on the top of the dome.
  oval(c, 65, 24, 92, 36, kBlue);

  // Steam leaves the lid right of the knob and drifts up and to the right.
  Rng rng(0x504f5431u);
  steam(c, rng, {{94, 34}, {110, 36}, {149, 19}, {149, 10}, {128, 10}}, 70);
  // The wisp's farthest flecks, which fix its reach: up to row 10 and out
  // to the picture's right edge.
  c.set(133, 10, kBlack);
  c.set(134, 10, kBlack);
  c.set(149, 14, kBlack);
  c.set(147, 17, kBlack);

  restoreLowerPot(c, lower);
  return c;
}

// Second frame: the bark throws the lid up. It hangs as a tilted bar over
// the open pot with its knob above the bar's left half, a few wisps escape
// from the pot, and "haf!" stands at the upper right.
Canvas drawPotOpen() {
  const Canvas lower = lowerPot();
  Canvas c = lower;
  // The open mouth of the pot: its rim seen slightly from above.
  oval(c, 28, 41, 124, 51, kLightBlue);
  oval(c, 31, 43, 121, 49, kBlueViolet);

  // The lid seen edge on, rising from the left rim to the upper right.
  c.fillPolygon({{21, 38}, {120, 3}, {122, 9}, {23, 44}}, kLightBlue);
  c.line(24, 41, 119, 7, kBlueViolet, 3);
  // The knob, thrown with the lid and turned with it.
  turnedOval(c, 65.5, 17.0, 11.5, 6.0, -0.5, kBlue);

  // A few wisps of steam between the open pot and the lid.
  Rng rng(0x504f5432u);
  steam(c, rng, {{46, 40}, {112, 40}, {112, 22}, {84, 30}, {60, 36}}, 14);

  // The bark spans columns 126 to 148. The window shows the picture's
  // columns up to 144 only, so the "f" is set one pixel wider apart: its
  // right edge then falls past the cut together with the whole "!".
  const int afterHa = drawLetters(c, 126, 19, "ha", kBlack, 9);
  drawLetters(c, afterHa + 2, 19, "f!", kBlack, 9);

  restoreLowerPot(c, lower);
  return c;
}

}  // namespace art
