// The four runners of the board: the dogs of lanes 1 to 4, seen from the
// side while they cross the scene. Each dog is built from filled shapes
// (body, neck, head, muzzle, legs, tail) gathered into a silhouette layer,
// which is then painted with its fill colour and a one-pixel outline; ears,
// eyes, noses and other details are drawn over it.
#include <cmath>
#include <vector>

#include "layer.h"
#include "drawings.h"

namespace art {

// Lane 1: a short-haired orange dog walking to the right, tail raised.
Canvas drawRunner1() {
  Canvas c(90, 68);
  // Far legs, behind the body.
  Layer far(90, 68);
  far.limb({47, 36}, {44, 55}, 7, 5);
  far.ell(46, 56, 4, 2);
  far.limb({30, 34}, {33, 46}, 8, 5);
  far.limb({33, 46}, {32, 55}, 5, 4);
  far.ell(34, 56, 4, 2);
  far.paint(c, kOrange, kBlack);
  // Body, neck, head, near legs and tail in one silhouette.
  Layer d(90, 68);
  d.ell(34, 30, 17, 7);
  d.ell(51, 32, 10, 9);
  d.ell(22, 31, 8, 8);
  d.poly({{46, 27}, {58, 9}, {68, 11}, {63, 36}});
  d.ell(66, 16, 9, 8);
  d.ell(73, 19, 6, 5);
  d.limb({56, 36}, {60, 55}, 7, 5);
  d.ell(62, 56, 4, 2);
  d.limb({22, 34}, {16, 47}, 9, 5);
  d.limb({16, 47}, {18, 55}, 5, 4);
  d.ell(20, 56, 4, 2);
  d.stroke({{18, 27}, {12, 21}, {8, 14}, {6, 8}, {5, 4}}, 3);
  d.stroke({{18, 27}, {13, 22}}, 4);
  d.paint(c, kOrange, kBlack);
  // Floppy brown ear at the back of the head.
  Layer ear(90, 68);
  ear.poly({{59, 8}, {66, 8}, {67, 17}, {63, 25}, {58, 23}, {57, 14}});
  ear.paint(c, kBrown, kBlack);
  // Eye, nose, mouth, a line for the near elbow and thigh.
  c.fillRect(69, 13, 70, 14, kBlack);
  c.fillRect(78, 16, 79, 18, kBlack);
  c.set(77, 16, kBlack);
  c.line(72, 22, 78, 21, kBlack);
  c.line(23, 38, 27, 34, kBlack);
  return c;
}

// Lane 2: a light grey dog trotting to the left, tail raised at the right,
// its outline speckled black and its flank sprinkled with specks.
Canvas drawRunner2() {
  Canvas c(100, 80);
  Rng rng(2002);
  Layer far(100, 80);
  far.limb({46, 46}, {48, 68}, 7, 5);
  far.ell(46, 69, 4, 2);
  far.limb({66, 44}, {70, 57}, 9, 6);
  far.limb({70, 57}, {64, 68}, 5, 5);
  far.ell(62, 69, 4, 2);
  Layer d(100, 80);
  d.ell(24, 21, 10, 9);
  d.ell(15, 27, 8, 5);
  d.poly({{20, 28}, {28, 13}, {42, 28}, {36, 46}});
  d.ell(38, 41, 11, 11);
  d.ell(56, 39, 21, 9);
  d.ell(74, 39, 9, 10);
  d.limb({36, 46}, {30, 68}, 8, 5);
  d.ell(28, 69, 4, 2);
  d.limb({76, 42}, {84, 57}, 10, 6);
  d.limb({84, 57}, {82, 68}, 5, 5);
  d.ell(80, 69, 4, 2);
  d.stroke({{80, 33}, {85, 24}, {89, 14}, {91, 6}}, 3);
  d.stroke({{79, 34}, {84, 26}}, 4);
  auto speckle = [&](const Layer& l) {
    for (int y = 0; y < 80; ++y)
      for (int x = 0; x < 100; ++x)
        if (l.in(x, y)) c.set(x, y, !l.edge(x, y) ? kLightGrey : rng.range(0, 9) < 7 ? kBlack : kGrey);
  };
  far.close();
  d.close();
  speckle(far);
  speckle(d);
  Layer ear(100, 80);
  ear.poly({{25, 12}, {32, 12}, {35, 22}, {32, 31}, {27, 29}, {25, 20}});
  ear.paint(c, kGrey, kBlack);
  // Eye with its spot of light, nose and mouth.
  c.fillRect(19, 15, 21, 17, kBlack);
  c.set(19, 15, kWhite);
  c.fillRect(7, 23, 9, 26, kBlack);
  c.set(10, 24, kBlack);
  c.line(8, 30, 16, 31, kBlack);
  // Specks on the flank: yellow, grey and a few white.
  for (int i = 0; i < 90; ++i) {
    const int x = rng.range(34, 84), y = rng.range(30, 50);
    if (!d.in(x, y) || d.edge(x, y) || !(c.get(x, y) == kLightGrey)) continue;
    const int k = rng.range(0, 9);
    c.set(x, y, k < 5 ? kYellow : k < 8 ? kGrey : kWhite);
  }
  // Near elbow and thigh.
  c.line(78, 44, 72, 36, kGrey);
  return c;
}

// Lane 3: a white dog stretched out at full gallop to the left, drawn only
// as a sparse outline of black dots and dashes, with red marks at the ear
// and the nose tip, a brown collar stroke and a magenta leash along the belly.
Canvas drawRunner3() {
  Canvas c(110, 65);
  Rng rng(3003);
  Layer far(110, 65);
  far.limb({43, 33}, {35, 45}, 7, 5);
  far.limb({35, 45}, {25, 50}, 5, 4);
  far.ell(24, 51, 3, 2);
  far.limb({70, 29}, {77, 42}, 10, 6);
  far.limb({77, 42}, {88, 50}, 6, 5);
  far.ell(89, 50, 3, 2);
  Layer d(110, 65);
  d.ell(18, 20, 9, 7);
  d.poly({{12, 15}, {5, 18}, {3, 22}, {6, 25}, {15, 27}});
  d.poly({{20, 14}, {32, 16}, {38, 30}, {22, 27}});
  d.ell(38, 27, 12, 11);
  d.ell(57, 25, 16, 7);
  d.ell(77, 25, 10, 9);
  d.limb({35, 35}, {23, 44}, 7, 5);
  d.limb({23, 44}, {11, 48}, 5, 4);
  d.ell(10, 49, 3, 2);
  d.limb({78, 28}, {89, 40}, 11, 6);
  d.limb({89, 40}, {99, 45}, 6, 5);
  d.ell(99, 46, 3, 2);
  d.stroke({{86, 20}, {95, 14}, {100, 8}}, 3);
  // Sparse outline: the silhouette's edge kept in small clumps (dots and
  // short dashes); the far legs' edge only where the body does not hide it.
  auto dots = [&](const Layer& l, const Layer* over) {
    for (int y = 0; y < 65; y += 2)
      for (int x = 0; x < 110; x += 2) {
        if (rng.range(0, 9) >= (x < 28 || y > 36 ? 8 : 7)) continue;
        for (int yy = y; yy < y + 2; ++yy)
          for (int xx = x; xx < x + 2; ++xx)
            if (l.edge(xx, yy) && !(over && over->in(xx, yy))) c.set(xx, yy, kBlack);
      }
  };
  far.close();
  d.close();
  dots(far, &d);
  dots(d, nullptr);
  // Ear, eye.
  c.line(17, 13, 19, 5, kBlack);
  c.line(20, 5, 25, 12, kBlack);
  c.fillRect(17, 7, 19, 11, kRed);
  c.fillRect(14, 17, 15, 18, kBlack);
  // Red nose tip.
  c.fillRect(3, 20, 5, 23, kRed);
  // Brown collar stroke and the magenta leash to a loop at the rear.
  c.line(25, 17, 29, 27, kBrown, 2);
  c.polyline({{29, 28}, {32, 35}, {38, 39}, {46, 37}, {56, 33}, {68, 33}, {80, 36}}, kMagenta);
  c.ellipse(84, 37, 4, 3, kMagenta);
  return c;
}

// Lane 4: a long, low brown dachshund running to the right, its ear flying
// back, its long pink tongue lolling back along its body, tail curled up.
Canvas drawRunner4() {
  Canvas c(138, 44);
  Layer far(138, 44);
  far.limb({92, 30}, {85, 38}, 7, 5);
  far.ell(84, 39, 4, 2);
  far.limb({37, 29}, {44, 38}, 8, 5);
  far.ell(46, 39, 4, 2);
  far.paint(c, kBrown, kBlack);
  Layer d(138, 44);
  d.ell(60, 24, 42, 8);
  d.ell(95, 25, 12, 9);
  d.ell(28, 24, 11, 9);
  d.poly({{96, 18}, {110, 7}, {119, 10}, {108, 31}});
  d.ell(116, 11, 8, 6);
  d.poly({{118, 5}, {130, 8}, {133, 10}, {133, 13}, {118, 15}});
  d.poly({{110, 15}, {124, 19}, {128, 21}, {125, 23}, {110, 23}});
  d.limb({100, 30}, {107, 38}, 8, 5);
  d.ell(109, 39, 4, 2);
  d.limb({29, 29}, {21, 38}, 9, 5);
  d.ell(19, 39, 4, 2);
  d.stroke({{19, 21}, {12, 16}, {8, 10}, {8, 5}, {12, 2}, {16, 4}, {16, 8}}, 3);
  d.paint(c, kBrown, kBlack);
  // Ear flying back over the neck.
  Layer ear(138, 44);
  ear.poly({{108, 5}, {114, 6}, {111, 12}, {102, 15}, {92, 15}, {98, 9}});
  ear.paint(c, kBrown, kBlack);
  // Tongue lolling back from the corner of the open mouth along the body.
  Layer t(138, 44);
  t.poly({{119, 16}, {108, 20}, {96, 22}, {82, 22}, {78, 24}, {82, 26}, {98, 26}, {110, 24}, {120, 19}});
  t.paint(c, kPink, kBlack);
  c.line(84, 24, 100, 24, kBlack);
  // Eye and nose.
  c.fillRect(119, 9, 120, 10, kBlack);
  c.fillRect(131, 9, 133, 12, kBlack);
  return c;
}

}  // namespace art
