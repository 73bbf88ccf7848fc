// Silhouette layers for the dogs: shapes are drawn into a layer in any
// colour but white; paint() then puts the layer onto a picture, filled with
// one colour and outlined with another where the silhouette meets the
// outside. The runners and the catch markers build their dogs with it.
#pragma once

#include <cmath>
#include <vector>

#include "canvas.h"

namespace art {

struct Layer {
  Canvas m;
  Layer(int w, int h) : m(w, h) {}
  void ell(int cx, int cy, int rx, int ry) { m.fillEllipse(cx, cy, rx, ry, kBlack); }
  void poly(const std::vector<Pt>& p) { m.fillPolygon(p, kBlack); }
  void stroke(const std::vector<Pt>& p, int pen) { m.polyline(p, kBlack, pen); }
  // Cuts an elliptical hole out of the silhouette.
  void hole(int cx, int cy, int rx, int ry) { m.fillEllipse(cx, cy, rx, ry, kWhite); }
  // A limb from a (width wa) to b (width wb), as a filled quadrilateral.
  void limb(Pt a, Pt b, int wa, int wb) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    double len = std::sqrt(dx * dx + dy * dy);
    if (len < 1) len = 1;
    const double nx = -dy / len, ny = dx / len;
    auto off = [&](Pt p, double w, double s) {
      return Pt{static_cast<int>(std::lround(p.x + s * nx * w / 2.0)),
                static_cast<int>(std::lround(p.y + s * ny * w / 2.0))};
    };
    poly({off(a, wa, 1), off(b, wb, 1), off(b, wb, -1), off(a, wa, -1)});
  }
  bool in(int x, int y) const { return !(m.get(x, y) == kWhite); }
  bool edge(int x, int y) const {
    return in(x, y) && (!in(x - 1, y) || !in(x + 1, y) || !in(x, y - 1) || !in(x, y + 1));
  }
  // Closes the one-pixel holes that scanline fill and outline leave between
  // them along steep edges.
  void close() {
    for (int pass = 0; pass < 2; ++pass)
      for (int y = 0; y < m.height(); ++y)
        for (int x = 0; x < m.width(); ++x)
          if (!in(x, y) && ((in(x - 1, y) && in(x + 1, y)) || (in(x, y - 1) && in(x, y + 1)))) m.set(x, y, kBlack);
  }
  void paint(Canvas& c, RGB fill, RGB ink) {
    close();
    for (int y = 0; y < m.height(); ++y)
      for (int x = 0; x < m.width(); ++x)
        if (in(x, y)) c.set(x, y, edge(x, y) ? ink : fill);
  }
};

}  // namespace art
