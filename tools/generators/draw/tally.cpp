// The tally icon: one per dog caught, a lump of meat for the canteen on a
// light cyan tile. The icon is not transparent, so the tile shows on the
// board; the board's 25 by 25 box cuts off the last two columns and rows,
// which therefore hold nothing but the tile.
#include <vector>

#include "drawings.h"

namespace art {

Canvas drawTally() {
  Canvas c(27, 27, kLightCyan);

  // The lump: broad and bumpy at the top, running down to a point at the
  // lower left.
  const std::vector<Pt> lump = {
      {4, 4},   {7, 2},   {11, 3}, {15, 2}, {19, 2}, {22, 4}, {23, 7}, {22, 10}, {23, 12}, {20, 14}, {17, 15}, {15, 17},
      {12, 18}, {10, 20}, {8, 22}, {6, 24}, {4, 23}, {3, 21}, {2, 18}, {3, 15},  {2, 12},  {3, 9},   {2, 6},
  };
  c.fillPolygon(lump, kYellow);

  // Its rind: black dots scattered along the edge, about every other pixel.
  Rng rng(2704);
  std::vector<Pt> edge;
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x) {
      if (c.get(x, y) != kYellow) continue;
      const bool outer = c.get(x - 1, y) == kLightCyan || c.get(x + 1, y) == kLightCyan ||
                         c.get(x, y - 1) == kLightCyan || c.get(x, y + 1) == kLightCyan;
      if (outer) edge.push_back({x, y});
    }
  for (const Pt& p : edge)
    if (rng.range(0, 9) < 5) c.set(p.x, p.y, kBlack);

  // A bit of dark meat left of the middle.
  for (const Pt& p : std::vector<Pt>{{8, 8}, {7, 9}, {8, 9}, {9, 9}, {7, 10}, {8, 10}}) c.set(p.x, p.y, kDarkRed);

  // Flecks of gristle in the lower half.
  for (const Pt& p : std::vector<Pt>{{12, 14}, {13, 14}, {6, 16}, {9, 17}, {10, 17}, {5, 20}, {7, 19}})
    c.set(p.x, p.y, kLightGrey);
  return c;
}

}  // namespace art
