/*
 * Keeps a picture's pixels together with, for each row, the stretches that differ from the
 * bottom-left pixel. Both are filled at construction or, for a deferred picture, by the first call
 * that reads a pixel, a row or its runs.
 */
#include "ui/bitmap.h"

#include <stdexcept>
#include <utility>

namespace ui {

Bitmap::Bitmap(int w, int h, Color fill) : w_(w), h_(h), px_(static_cast<std::size_t>(w) * h, fill.pixel()) {
  buildRuns();
}

Bitmap::Bitmap(int w, int h, std::vector<std::uint32_t> pixels) : w_(w), h_(h), px_(std::move(pixels)) {
  if (px_.size() != static_cast<std::size_t>(w) * h) throw std::runtime_error("bitmap pixels of another size");
  buildRuns();
}

Bitmap Bitmap::deferred(int w, int h, std::function<std::vector<std::uint32_t>()> load) {
  Bitmap b;
  b.w_ = w;
  b.h_ = h;
  b.load_ = std::move(load);
  return b;
}

void Bitmap::decodeSource() {
  // The loader is cleared before the runs are built, because buildRuns reads pixels through
  // decode(), which would otherwise start decoding again.
  const auto load = std::move(load_);
  load_ = nullptr;
  px_ = load();
  if (px_.size() != static_cast<std::size_t>(w_) * h_) {
    px_.assign(static_cast<std::size_t>(w_) * h_, 0);
    runs_.assign(static_cast<std::size_t>(h_), {});
    throw std::runtime_error("bitmap pixels of another size");
  }
  buildRuns();
}

void Bitmap::buildRuns() {
  runs_.assign(static_cast<std::size_t>(h_), {});
  if (empty()) return;
  const std::uint32_t key = keyPixel();
  for (int y = 0; y < h_; ++y) {
    const std::uint32_t* r = row(y);
    for (int x = 0; x < w_;) {
      if (r[x] == key) {
        ++x;
        continue;
      }
      int end = x;
      while (end < w_ && r[end] != key) ++end;
      // With key K, the row K A A K B gives {1, 2} and {4, 1}.
      runs_[static_cast<std::size_t>(y)].push_back({x, end - x});
      x = end;
    }
  }
}

}  // namespace ui
