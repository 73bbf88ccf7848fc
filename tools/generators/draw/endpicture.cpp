// The end picture, shown over the whole scene when a hunt is over: a crude
// orange monster head with staring bloodshot eyes and a drooling mouth, and
// beside it the words "DOBROU CHUŤ!!!". The head is so big that it runs on
// past the bottom edge of the picture.
#include <algorithm>
#include <cmath>
#include <vector>

#include "drawings.h"

namespace art {
namespace {

constexpr int kWidth = 494, kHeight = 302;

// Fills the ellipse inscribed in the pixel box (x0, y0)-(x1, y1), both
// corners included, so that odd and even sizes both come out exact.
void fillOval(Canvas& c, int x0, int y0, int x1, int y1, RGB colour) {
  const double cx = (x0 + x1) / 2.0, cy = (y0 + y1) / 2.0;
  const double rx = (x1 - x0 + 1) / 2.0, ry = (y1 - y0 + 1) / 2.0;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const double dx = (x - cx) / rx, dy = (y - cy) / ry;
      if (dx * dx + dy * dy <= 1.0) c.set(x, y, colour);
    }
}

bool inOval(double x, double y, double x0, double y0, double x1, double y1) {
  const double cx = (x0 + x1) / 2.0, cy = (y0 + y1) / 2.0;
  const double rx = (x1 - x0 + 1) / 2.0, ry = (y1 - y0 + 1) / 2.0;
  const double dx = (x - cx) / rx, dy = (y - cy) / ry;
  return dx * dx + dy * dy <= 1.0;
}

// A shape drawn in a scratch layer and then laid onto the picture filled
// with one colour and edged with a black outline `ink` pixels thick. Rows
// below the picture count as inside, so a shape that runs off the bottom
// edge gets no outline there.
class Shape {
 public:
  Shape() : m_(kWidth, kHeight) {}
  Canvas& layer() { return m_; }
  bool in(int x, int y) const {
    if (y >= kHeight && x >= 0 && x < kWidth) return in(x, kHeight - 1);
    return !(m_.get(x, y) == kWhite);
  }
  void paint(Canvas& c, RGB fill, int ink) const {
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        if (!in(x, y)) continue;
        bool edge = false;
        for (int dy = -ink; dy <= ink && !edge; ++dy)
          for (int dx = -ink; dx <= ink && !edge; ++dx)
            if (std::abs(dx) + std::abs(dy) <= ink && !in(x + dx, y + dy)) edge = true;
        c.set(x, y, edge ? kBlack : fill);
      }
  }

 private:
  Canvas m_;
};

// The head: a lumpy dome with three spikes of hair on top and a small ear
// on the left, running off the bottom of the picture.
void drawHead(Canvas& c) {
  Shape head;
  const std::vector<Pt> outline = {
      {64, 310}, {62, 270}, {56, 230}, {54, 196},  {56, 150},  {62, 112},  {74, 86},   {92, 68},   {116, 56}, {142, 51},
      {170, 50}, {180, 27}, {188, 50}, {222, 47},  {250, 48},  {267, 50},  {275, 27},  {283, 52},  {316, 55}, {344, 62},
      {355, 29}, {360, 70}, {376, 90}, {384, 120}, {385, 160}, {383, 210}, {378, 258}, {372, 310},
  };
  head.layer().fillPolygon(outline, kBlack);
  fillOval(head.layer(), 44, 150, 66, 204, kBlack);  // the ear
  head.paint(c, kOrange, 2);
  // The ear's inner fold and a few strands in each spike of hair.
  c.polyline({{60, 162}, {52, 168}, {50, 180}, {53, 192}, {60, 196}}, kBlack, 2);
  c.line(180, 37, 179, 56, kBlack);
  c.line(275, 37, 274, 58, kBlack);
  c.line(355, 39, 354, 66, kBlack);
}

// One red vein, drawn only on the white of the eye: it wanders from the rim
// towards the pupil and sometimes forks.
void drawVein(Canvas& c, Rng& rng, double cx, double cy, double rx, double ry, double angle, int x0, int y0, int x1,
              int y1) {
  Canvas v(kWidth, kHeight);
  double r = 0.96;
  std::vector<Pt> pts;
  double a = angle;
  while (r > 0.5) {
    pts.push_back({static_cast<int>(std::lround(cx + r * rx * std::cos(a))),
                   static_cast<int>(std::lround(cy + r * ry * std::sin(a)))});
    r -= rng.range(8, 14) / 100.0;
    a += rng.range(-12, 12) / 100.0;
  }
  v.polyline(pts, kRed);
  if (pts.size() > 2) {
    // A short fork off the second bend.
    const double fa = angle + (rng.range(0, 1) ? 0.25 : -0.25);
    const double fr = 0.62;
    v.line(pts[1].x, pts[1].y, static_cast<int>(std::lround(cx + fr * rx * std::cos(fa))),
           static_cast<int>(std::lround(cy + fr * ry * std::sin(fa))), kRed);
  }
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      if (v.get(x, y) == kRed && c.get(x, y) == kWhite && inOval(x, y, x0, y0, x1, y1)) c.set(x, y, kRed);
}

// An eye: a white upright oval inside a thick black rim, red veins running
// in from the rim, and a black oval pupil with a white glint.
void drawEye(Canvas& c, Rng& rng, int x0, int y0, int x1, int y1, int pupilDx) {
  fillOval(c, x0 - 3, y0 - 3, x1 + 3, y1 + 3, kBlack);
  fillOval(c, x0, y0, x1, y1, kWhite);
  const double cx = (x0 + x1) / 2.0, cy = (y0 + y1) / 2.0;
  const double rx = (x1 - x0 + 1) / 2.0, ry = (y1 - y0 + 1) / 2.0;
  for (int i = 0; i < 11; ++i) {
    const double a = (i * 360.0 / 11 + rng.range(-10, 10)) * 3.14159265 / 180.0;
    drawVein(c, rng, cx, cy, rx, ry, a, x0, y0, x1, y1);
  }
  const int px = static_cast<int>(cx) + pupilDx, py = static_cast<int>(cy) + 4;
  fillOval(c, px - 16, py - 20, px + 16, py + 21, kBlack);  // 33 by 42
  fillOval(c, px - 9, py - 13, px - 4, py - 7, kWhite);
}

// The nose: a big hooked nose in black strokes between the eyes, with two
// nostrils at its foot.
void drawNose(Canvas& c) {
  c.polyline({{219, 92}, {215, 136}, {204, 180}, {190, 206}, {186, 220}, {194, 231}, {210, 234}}, kBlack, 2);
  c.polyline({{238, 94}, {244, 140}, {256, 184}, {270, 208}, {272, 224}, {262, 233}, {244, 234}}, kBlack, 2);
  c.polyline({{210, 234}, {218, 228}, {227, 230}, {236, 228}, {244, 234}}, kBlack, 2);
  fillOval(c, 203, 218, 214, 226, kBlack);
  fillOval(c, 241, 218, 252, 226, kBlack);
  // The curve of the nostril wings.
  c.polyline({{196, 208}, {202, 202}, {210, 204}}, kBlack, 2);
  c.polyline({{258, 204}, {250, 200}, {243, 204}}, kBlack, 2);
}

// A drop of drool: a round belly with a point on top.
void drawDrop(Canvas& c, int x, int y, int r) {
  Shape d;
  fillOval(d.layer(), x - r, y - r, x + r, y + r, kBlack);
  d.layer().fillPolygon({{x - r + 1, y}, {x, y - 3 * r}, {x + r - 1, y}}, kBlack);
  d.paint(c, kSpringGreen, 1);
}

// The lips of the wide grinning mouth, as rows for a column x between the
// corners at x 96 and 350: both lips meet near the corners and part most in
// the middle.
constexpr int kMouthLeft = 96, kMouthRight = 350;
double mouthBend(int x) {
  const double t = (x - (kMouthLeft + kMouthRight) / 2.0) / ((kMouthRight - kMouthLeft) / 2.0);
  return 1.0 - t * t;
}
int upperLip(int x) { return 242 + static_cast<int>(std::lround(8.0 * mouthBend(x))); }
int lowerLip(int x) { return 245 + static_cast<int>(std::lround(38.0 * mouthBend(x))); }

// The mouth: a wide black opening with jagged teeth and a red tongue, and
// spring-green drool welling over the lower lip and running down the chin
// off the picture.
void drawMouth(Canvas& c) {
  Shape mouth;
  std::vector<Pt> opening;
  for (int x = kMouthLeft; x <= kMouthRight; x += 6) opening.push_back({x, upperLip(x)});
  for (int x = kMouthRight; x >= kMouthLeft; x -= 6) opening.push_back({x, lowerLip(x)});
  mouth.layer().fillPolygon(opening, kBlack);
  mouth.paint(c, kBlack, 1);
  // The tongue, lying in the bottom of the mouth.
  for (int y = 262; y <= 290; ++y)
    for (int x = 170; x <= 280; ++x)
      if (inOval(x, y, 170, 266, 280, 306) && y < lowerLip(x) - 2 && mouth.in(x, y)) c.set(x, y, kRed);
  c.line(225, 272, 225, 282, kBlack, 2);
  // Teeth hanging from the upper lip.
  Rng rng(0x7ee7);
  for (int x = 108; x + 14 <= 338; x += rng.range(18, 26)) {
    const int lip = upperLip(x + 7) + 1;
    const int len = rng.range(8, 13);
    c.fillPolygon({{x, lip}, {x + 14, lip}, {x + 7, lip + len}}, kWhite);
  }
  // The lower lip, drawn thick.
  std::vector<Pt> lip;
  for (int x = kMouthLeft; x <= kMouthRight; x += 6) lip.push_back({x, lowerLip(x) + 1});
  c.polyline(lip, kBlack, 3);

  // Drool: a pool along the middle of the lower lip and streams running
  // down from it, some ending in a blob, some running off the picture.
  Shape drool;
  Canvas& d = drool.layer();
  for (int x = 140; x <= 308; ++x) d.fillRect(x, lowerLip(x) - 4, x, lowerLip(x) + 3, kBlack);
  struct Stream {
    int x, w, len;
  };
  const Stream streams[] = {{152, 8, 12}, {184, 10, 30}, {216, 12, 30}, {247, 9, 10}, {276, 11, 30}, {300, 7, 9}};
  for (const Stream& s : streams) {
    const int top = lowerLip(s.x);
    d.fillRect(s.x - s.w / 2, top, s.x + s.w / 2, top + s.len, kBlack);
    fillOval(d, s.x - s.w / 2 - 2, top + s.len - s.w / 2, s.x + s.w / 2 + 2, top + s.len + s.w / 2 + 2, kBlack);
  }
  drool.paint(c, kSpringGreen, 1);
  // Drops that have come loose on the chin.
  drawDrop(c, 166, 292, 3);
  drawDrop(c, 262, 294, 3);
}

}  // namespace

Canvas drawEndPicture() {
  Canvas c(kWidth, kHeight, kWhite);
  drawHead(c);
  Rng rng(0xb100d5);
  drawEye(c, rng, 106, 84, 188, 201, 4);
  drawEye(c, rng, 263, 84, 364, 201, -4);
  drawNose(c);
  drawMouth(c);
  // Green drops between the eyes.
  drawDrop(c, 228, 98, 4);
  drawDrop(c, 203, 124, 3);
  drawDrop(c, 253, 134, 4);
  drawDrop(c, 229, 176, 3);

  // The greeting at the upper right, two centred lines.
  constexpr int kMid = 431;
  drawLetters(c, kMid - lettersWidth("DOBROU", 12) / 2, 66, "DOBROU", kBlack, 12);
  drawLetters(c, kMid - lettersWidth("CHUŤ!!!", 12) / 2, 84, "CHUŤ!!!", kBlack, 12);
  return c;
}

}  // namespace art
