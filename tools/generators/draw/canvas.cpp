/*
 * Rasterises lines, polygons, ellipses and fills into one row-major pixel vector. Shape methods
 * build on each other: polygons use polylines, polylines use lines, lines stamp the pen, and every
 * stamp ends in set(), whose bounds test does the clipping. Shapes may therefore run off the
 * canvas without checks of their own. Only replace() writes the vector directly. For output,
 * image() unpacks the pixels to bytes and toBmp() hands them to the BMP writer.
 */
#include "canvas.h"

#include <algorithm>
#include <cstdlib>

namespace art {

Canvas::Canvas(int w, int h, RGB fill) : w_(w), h_(h), px_(static_cast<std::size_t>(w) * h, fill) {}

void Canvas::set(int x, int y, RGB c) {
  // Row-major index: on a canvas 10 wide, (3, 2) is element 23.
  if (inside(x, y)) px_[static_cast<std::size_t>(y) * w_ + x] = c;
}

RGB Canvas::get(int x, int y) const { return inside(x, y) ? px_[static_cast<std::size_t>(y) * w_ + x] : kWhite; }

void Canvas::plot(int x, int y, RGB c, int pen) {
  // Division truncates towards zero, so pen 2 covers offsets 0 to 1, pen 3 covers -1 to 1 and pen
  // 4 covers -1 to 2.
  const int lo = -(pen - 1) / 2;
  for (int dy = lo; dy < lo + pen; ++dy)
    for (int dx = lo; dx < lo + pen; ++dx) set(x + dx, y + dy, c);
}

void Canvas::line(int x0, int y0, int x1, int y1, RGB c, int pen) {
  const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  // Bresenham's error term for all directions; dy is kept negative so one sum serves both axes.
  int err = dx + dy;
  for (;;) {
    plot(x0, y0, c, pen);
    if (x0 == x1 && y0 == y1) break;
    // Both tests use this saved value because err changes between them; when both pass, the step
    // is diagonal.
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

void Canvas::polyline(const std::vector<Pt>& pts, RGB c, int pen) {
  for (std::size_t i = 1; i < pts.size(); ++i) line(pts[i - 1].x, pts[i - 1].y, pts[i].x, pts[i].y, c, pen);
  // A single point has no segment, so it is stamped as a dot.
  if (pts.size() == 1) plot(pts[0].x, pts[0].y, c, pen);
}

void Canvas::polygon(const std::vector<Pt>& pts, RGB c, int pen) {
  polyline(pts, c, pen);
  if (pts.size() > 2) line(pts.back().x, pts.back().y, pts.front().x, pts.front().y, c, pen);
}

void Canvas::fillPolygon(const std::vector<Pt>& pts, RGB c) {
  if (pts.size() < 3) return;
  int ymin = pts[0].y, ymax = pts[0].y;
  for (const Pt& p : pts) {
    ymin = std::min(ymin, p.y);
    ymax = std::max(ymax, p.y);
  }
  std::vector<int> xs;
  for (int y = ymin; y <= ymax; ++y) {
    xs.clear();
    // Sampling at half rows means no integer vertex lies on the scanline: horizontal edges never
    // count, the division below is never by zero, and crossings come in pairs.
    const double sy = y + 0.5;
    for (std::size_t i = 0; i < pts.size(); ++i) {
      const Pt a = pts[i], b = pts[(i + 1) % pts.size()];
      if ((a.y <= sy && b.y > sy) || (b.y <= sy && a.y > sy)) {
        const double t = (sy - a.y) / (b.y - a.y);
        xs.push_back(static_cast<int>(a.x + t * (b.x - a.x) + 0.5));
      }
    }
    std::sort(xs.begin(), xs.end());
    // Spans leave out their right end. For (0,0), (4,0), (0,4), row 1 crosses at 0 and 3, fills 0
    // to 2, and the closing outline adds 3.
    for (std::size_t i = 0; i + 1 < xs.size(); i += 2)
      for (int x = xs[i]; x < xs[i + 1]; ++x) set(x, y, c);
  }
  polygon(pts, c);
}

void Canvas::fillRect(int x0, int y0, int x1, int y1, RGB c) {
  for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y)
    for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x) set(x, y, c);
}

void Canvas::frame(int x0, int y0, int x1, int y1, RGB c, int thick) {
  for (int t = 0; t < thick; ++t) {
    for (int x = x0 + t; x <= x1 - t; ++x) {
      set(x, y0 + t, c);
      set(x, y1 - t, c);
    }
    for (int y = y0 + t; y <= y1 - t; ++y) {
      set(x0 + t, y, c);
      set(x1 - t, y, c);
    }
  }
}

namespace {
// Midpoint ellipse: calls f(x, y) for each point of the outline in the first
// quadrant relative to the centre; the caller mirrors it.
template <typename F>
void ellipsePoints(int rx, int ry, F f) {
  // A zero radius collapses the ellipse to a straight segment from the centre.
  if (rx <= 0 || ry <= 0) {
    for (int x = 0; x <= rx; ++x) f(x, 0);
    for (int y = 0; y <= ry; ++y) f(0, y);
    return;
  }
  const long long a2 = 1LL * rx * rx, b2 = 1LL * ry * ry;
  long long x = 0, y = ry;
  long long d1 = b2 - a2 * ry + a2 / 4;
  // While the arc is flatter than 45 degrees x advances every step; afterwards y does, so neither
  // part leaves gaps.
  while (b2 * x < a2 * y) {
    f(static_cast<int>(x), static_cast<int>(y));
    if (d1 < 0) {
      d1 += b2 * (2 * x + 3);
    } else {
      d1 += b2 * (2 * x + 3) + a2 * (-2 * y + 2);
      --y;
    }
    ++x;
  }
  long long d2 = b2 * (2 * x + 1) * (2 * x + 1) / 4 + a2 * (y - 1) * (y - 1) - a2 * b2;
  while (y >= 0) {
    f(static_cast<int>(x), static_cast<int>(y));
    if (d2 > 0) {
      d2 += a2 * (-2 * y + 3);
    } else {
      d2 += b2 * (2 * x + 2) + a2 * (-2 * y + 3);
      ++x;
    }
    --y;
  }
}
}  // namespace

void Canvas::ellipse(int cx, int cy, int rx, int ry, RGB c, int pen) {
  ellipsePoints(rx, ry, [&](int x, int y) {
    plot(cx + x, cy + y, c, pen);
    plot(cx - x, cy + y, c, pen);
    plot(cx + x, cy - y, c, pen);
    plot(cx - x, cy - y, c, pen);
  });
}

void Canvas::fillEllipse(int cx, int cy, int rx, int ry, RGB c) {
  ellipsePoints(rx, ry, [&](int x, int y) {
    for (int i = -x; i <= x; ++i) {
      set(cx + i, cy + y, c);
      set(cx + i, cy - y, c);
    }
  });
}

void Canvas::floodFill(int x, int y, RGB c) {
  if (!inside(x, y)) return;
  const RGB from = get(x, y);
  // Without this exit, painted pixels would still match and the loop would never end.
  if (from == c) return;
  std::vector<Pt> stack{{x, y}};
  while (!stack.empty()) {
    const Pt p = stack.back();
    stack.pop_back();
    // A pixel can be pushed by several neighbours, so it is tested again when popped. The bounds
    // test matters too, since get() reports white outside and a white region would spread forever.
    if (!inside(p.x, p.y) || get(p.x, p.y) != from) continue;
    set(p.x, p.y, c);
    stack.push_back({p.x + 1, p.y});
    stack.push_back({p.x - 1, p.y});
    stack.push_back({p.x, p.y + 1});
    stack.push_back({p.x, p.y - 1});
  }
}

void Canvas::blit(const Canvas& src, int dx, int dy) {
  for (int y = 0; y < src.h_; ++y)
    for (int x = 0; x < src.w_; ++x) set(dx + x, dy + y, src.get(x, y));
}

void Canvas::replace(RGB from, RGB to) { std::replace(px_.begin(), px_.end(), from, to); }

bmp::Image Canvas::image() const {
  bmp::Image out(w_, h_);
  for (std::size_t i = 0; i < px_.size(); ++i) {
    // Three bytes per pixel: pixel 2 fills bytes 6 to 8.
    out.rgb[3 * i] = px_[i].r;
    out.rgb[3 * i + 1] = px_[i].g;
    out.rgb[3 * i + 2] = px_[i].b;
  }
  return out;
}

std::vector<std::uint8_t> Canvas::toBmp() const { return bmp::write(image()); }

}  // namespace art
