// The catch markers: each lane's dog caught. Lanes 1 to 3 draw over their
// runner's picture (a net, a box muzzle with bound legs, a cage); lane 4 is
// a drawing of its own, the dachshund trussed into a bundle.
#include <cmath>
#include <vector>

#include "layer.h"
#include "drawings.h"

namespace art {

// Lane 1: a net of straight grey strokes thrown over the orange dog, some
// running on past it to the lower right.
Canvas drawCatch1() {
  Canvas c = drawRunner1();
  struct S {
    int x0, y0, x1, y1, pen;
  };
  const S strokes[] = {
      // One way across ...
      {4, 34, 40, 2, 2},
      {12, 58, 70, 4, 2},
      {40, 62, 86, 22, 2},
      // ... the other way ...
      {8, 6, 60, 60, 2},
      {30, 2, 86, 56, 2},
      {4, 26, 40, 62, 2},
      // ... and a few loose ones, some running on to the lower right.
      {2, 44, 86, 48, 2},
      {20, 14, 86, 36, 3},
      {52, 18, 84, 63, 3},
      {62, 40, 85, 63, 2},
  };
  for (const S& s : strokes) c.line(s.x0, s.y0, s.x1, s.y1, kGrey, s.pen);
  return c;
}

// Lane 2: a tilted black box muzzle over the grey dog's snout, and brown
// bands wound round its front legs and its hind legs.
Canvas drawCatch2() {
  Canvas c = drawRunner2();
  // The muzzle: black inside a thick black frame, with light grey bars.
  const Pt tl{0, 17}, tr{21, 21}, br{22, 36}, bl{0, 33};
  const std::vector<Pt> box{tl, tr, br, bl};
  c.fillPolygon(box, kBlack);
  for (int i = 1; i <= 5; ++i) {
    const double t = i / 6.0;
    const int ax = static_cast<int>(std::lround(tl.x + t * (tr.x - tl.x)));
    const int ay = static_cast<int>(std::lround(tl.y + t * (tr.y - tl.y)));
    const int bx = static_cast<int>(std::lround(bl.x + t * (br.x - bl.x)));
    const int by = static_cast<int>(std::lround(bl.y + t * (br.y - bl.y)));
    c.line(ax, ay + 3, bx, by - 3, kLightGrey);
  }
  c.polygon(box, kBlack, 3);
  // Bands wound round the front legs and round the hind legs, each pair
  // tied together.
  auto wind = [&](int x0, int x1, int y) {
    for (int k = 0; k < 3; ++k) c.line(x0 - 3, y + 3 * k + 2, x0 + 4, y + 3 * k, kBrown, 2);
    for (int k = 0; k < 3; ++k) c.line(x1 - 4, y + 3 * k + 2, x1 + 3, y + 3 * k, kBrown, 2);
    c.line(x0, y + 3, x1, y + 5, kBrown, 2);
    c.line(x0, y + 6, x1, y + 2, kBrown, 2);
  };
  wind(31, 47, 56);
  wind(67, 83, 57);
  return c;
}

// Lane 3: the white dog in a black cage.
Canvas drawCatch3() {
  Canvas c = drawRunner3();
  c.fillRect(1, 0, 6, 64, kBlack);
  c.fillRect(100, 0, 105, 64, kBlack);
  c.fillRect(1, 0, 105, 5, kBlack);
  c.fillRect(1, 60, 105, 64, kBlack);
  for (int x : {17, 30, 43, 55, 66, 79, 91}) c.fillRect(x, 0, x + 2, 64, kBlack);
  return c;
}

// Lane 4: the brown dachshund trussed into a bundle: head up at the right
// with open jaws, neck and a foreleg bent down to the body folded in a loop,
// a blue band sticking out like a flag, another round the lower left and a
// short blue strip under the chin.
Canvas drawCatch4() {
  Canvas c(79, 58);
  Layer body(79, 58);
  body.ell(34, 41, 23, 11);
  body.limb({49, 35}, {56, 18}, 12, 9);
  body.ell(54, 32, 6, 6);
  body.ell(58, 14, 9, 7);
  body.poly({{60, 7}, {71, 9}, {74, 12}, {73, 14}, {62, 15}});
  body.poly({{59, 17}, {69, 19}, {71, 21}, {68, 23}, {58, 22}});
  body.ell(57, 37, 4, 7);
  body.ell(46, 50, 5, 3);
  body.hole(33, 41, 10, 4);
  body.paint(c, kBrown, kBlack);
  // A foreleg bent down from the chest.
  Layer fore(79, 58);
  fore.limb({57, 24}, {65, 35}, 7, 5);
  fore.limb({65, 35}, {61, 46}, 5, 4);
  fore.ell(59, 47, 4, 2);
  fore.paint(c, kBrown, kBlack);
  // A hind leg folded along the bottom of the loop.
  Layer hind(79, 58);
  hind.limb({28, 47}, {44, 49}, 5, 4);
  hind.ell(46, 49, 3, 2);
  hind.paint(c, kBrown, kBlack);
  // Ear hanging back from the head, eye, nose.
  Layer ear(79, 58);
  ear.poly({{51, 7}, {57, 7}, {56, 17}, {51, 22}, {48, 17}});
  ear.paint(c, kBrown, kBlack);
  c.fillRect(62, 10, 63, 11, kBlack);
  c.fillRect(72, 9, 74, 11, kBlack);
  // Blue flag band sticking out to the upper left, with two black stripes.
  Layer flag(79, 58);
  flag.poly({{20, 34}, {28, 30}, {14, 4}, {4, 9}});
  flag.paint(c, kBlue, kBlack);
  c.line(7, 13, 16, 9, kBlack, 2);
  c.line(10, 19, 19, 15, kBlack, 2);
  // Blue band round the lower left of the body.
  Layer band(79, 58);
  band.poly({{11, 38}, {18, 33}, {27, 51}, {19, 53}});
  band.paint(c, kBlue, kBlack);
  // Short blue strip under the chin.
  Layer strip(79, 58);
  strip.poly({{59, 22}, {63, 22}, {64, 30}, {60, 30}});
  strip.paint(c, kBlue, kBlack);
  return c;
}

}  // namespace art
