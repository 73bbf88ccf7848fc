// Bitmaps (TBitmap): pictures held as 0x00RRGGBB pixels (the game decodes its
// built-in pictures and hands their pixels here, at once or when first
// drawn), with the runs of non-key pixels of each row precomputed so that a
// transparent picture is drawn as a few row copies rather than pixel tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "ui/geometry.h"

namespace ui {

class Bitmap {
 public:
  struct Run {
    int start, length;  // a run of pixels that differ from the key colour
  };

  Bitmap() = default;
  Bitmap(int w, int h, Color fill);

  // The picture of those pixels, 0x00RRGGBB row by row (w * h of them).
  Bitmap(int w, int h, std::vector<std::uint32_t> pixels);
  // A picture of that size whose pixels `load` gives when they are first
  // drawn or read, so that pictures of windows not shown yet cost neither
  // time nor memory. Throws std::runtime_error then if `load` gives a
  // number of pixels other than w * h.
  static Bitmap deferred(int w, int h, std::function<std::vector<std::uint32_t>()> load);

  int width() const { return w_; }
  int height() const { return h_; }
  bool empty() const { return w_ == 0 || h_ == 0; }
  std::uint32_t pixel(int x, int y) const {
    decode();
    return px_[static_cast<std::size_t>(y) * w_ + x];
  }
  const std::uint32_t* row(int y) const {
    decode();
    return &px_[static_cast<std::size_t>(y) * w_];
  }
  // The key colour of a transparent picture: its bottom-left pixel.
  std::uint32_t keyPixel() const { return empty() ? 0 : pixel(0, h_ - 1); }
  // Runs of row y whose pixels are not of the key colour.
  const std::vector<Run>& opaqueRuns(int y) const {
    decode();
    return runs_[static_cast<std::size_t>(y)];
  }

 private:
  void decode() const {
    if (load_) const_cast<Bitmap*>(this)->decodeSource();
  }
  void decodeSource();
  void buildRuns();

  int w_ = 0, h_ = 0;
  std::vector<std::uint32_t> px_;
  std::vector<std::vector<Run>> runs_;
  std::function<std::vector<std::uint32_t>()> load_;  // pixels not loaded yet
};

}  // namespace ui
