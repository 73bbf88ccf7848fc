// Bitmaps (TBitmap): pictures decoded from 24-bit BMP data, held as 0x00RRGGBB
// pixels, with the runs of non-key pixels of each row precomputed so that a
// transparent picture is drawn as a few row copies rather than pixel tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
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

  // Decodes an uncompressed 24-bit BMP (bottom-up or top-down). Throws
  // std::runtime_error on anything else.
  static Bitmap fromBmp(const unsigned char* data, std::size_t size);
  // The same, for a picture built into the program and kept packed there:
  // the header (the file's first bytes, at least 54) is checked now against
  // the file's size; `load` gives the whole file when the pixels are first
  // drawn or read, so pictures of windows not shown yet cost neither time
  // nor memory.
  static Bitmap fromBuiltinBmp(const std::vector<unsigned char>& header, std::size_t size,
                               std::function<std::vector<unsigned char>()> load);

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
  struct Layout;
  static Layout layoutOf(const unsigned char* data, std::size_t size);
  void decodeFrom(const unsigned char* data, const Layout& l);
  void decode() const {
    if (load_) const_cast<Bitmap*>(this)->decodeSource();
  }
  void decodeSource();
  void buildRuns();

  int w_ = 0, h_ = 0;
  std::vector<std::uint32_t> px_;
  std::vector<std::vector<Run>> runs_;
  std::function<std::vector<unsigned char>()> load_;  // BMP data not decoded yet
  std::size_t sourceSize_ = 0;
};

}  // namespace ui
