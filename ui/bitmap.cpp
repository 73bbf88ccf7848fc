#include "ui/bitmap.h"

namespace ui {

Bitmap::Bitmap(int w, int h, Color fill) : w_(w), h_(h), px_(static_cast<std::size_t>(w) * h, fill.pixel()) {
  buildRuns();
}

namespace {
std::uint32_t le32(const unsigned char* p) {
  return p[0] | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24);
}
std::uint16_t le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
}  // namespace

struct Bitmap::Layout {
  std::int32_t w, h;
  std::size_t offset, rowBytes;
  bool bottomUp;
};

Bitmap::Layout Bitmap::layoutOf(const unsigned char* data, std::size_t size) {
  if (size < 54 || data[0] != 'B' || data[1] != 'M') throw std::runtime_error("not a BMP file");
  const std::uint32_t offset = le32(data + 10);
  const std::int32_t w = static_cast<std::int32_t>(le32(data + 18));
  std::int32_t h = static_cast<std::int32_t>(le32(data + 22));
  const bool bottomUp = h > 0;
  if (h < 0) h = -h;
  if (le16(data + 26) != 1 || le16(data + 28) != 24 || le32(data + 30) != 0)
    throw std::runtime_error("only uncompressed 24-bit BMP files are supported");
  if (w <= 0 || h <= 0 || w > 16384 || h > 16384) throw std::runtime_error("bad BMP size");
  const std::size_t rowBytes = (static_cast<std::size_t>(w) * 3 + 3) & ~std::size_t{3};
  if (offset > size || rowBytes * static_cast<std::size_t>(h) > size - offset)
    throw std::runtime_error("truncated BMP file");
  return {w, h, offset, rowBytes, bottomUp};
}

void Bitmap::decodeFrom(const unsigned char* data, const Layout& l) {
  w_ = l.w;
  h_ = l.h;
  px_.resize(static_cast<std::size_t>(w_) * h_);
  for (int y = 0; y < h_; ++y) {
    const unsigned char* src = data + l.offset + l.rowBytes * static_cast<std::size_t>(l.bottomUp ? h_ - 1 - y : y);
    std::uint32_t* dst = &px_[static_cast<std::size_t>(y) * w_];
    for (int x = 0; x < w_; ++x)
      dst[x] = (std::uint32_t{src[3 * x + 2]} << 16) | (std::uint32_t{src[3 * x + 1]} << 8) | src[3 * x];
  }
  buildRuns();
}

Bitmap Bitmap::fromBmp(const unsigned char* data, std::size_t size) {
  Bitmap b;
  b.decodeFrom(data, layoutOf(data, size));
  return b;
}

void Bitmap::decodeSource() {
  const std::vector<unsigned char> data = load_();
  load_ = nullptr;
  if (data.size() != sourceSize_) throw std::runtime_error("truncated BMP file");
  decodeFrom(data.data(), layoutOf(data.data(), data.size()));
}

Bitmap Bitmap::fromBuiltinBmp(const std::vector<unsigned char>& header, std::size_t size,
                              std::function<std::vector<unsigned char>()> load) {
  if (header.size() < 54) throw std::runtime_error("not a BMP file");
  const Layout l = layoutOf(header.data(), size);
  Bitmap b;
  b.w_ = l.w;
  b.h_ = l.h;
  b.load_ = std::move(load);
  b.sourceSize_ = size;
  return b;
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
      runs_[static_cast<std::size_t>(y)].push_back({x, end - x});
      x = end;
    }
  }
}

}  // namespace ui
