/*
 * Converts between 24-bit BMP bytes and an Image whose R, G, B rows run top to bottom without
 * padding. Reading checks the header and the extent of the pixel data before it allocates the
 * image, so a refused file ends in an exception, not a partial picture. Both directions share one
 * row size rule and swap the channels, as BMP stores B, G, R.
 */
#include "bmp.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace bmp {

namespace {
// Built byte by byte, so neither the machine's byte order nor the alignment of p matters; the
// caller makes sure that four bytes are there.
std::uint32_t le32(const std::uint8_t* p) {
  return p[0] | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24);
}
std::uint16_t le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
constexpr std::size_t kHeader = 54;
// Rounds a row up to a multiple of four: 3 pixels take 9 bytes and give 12, 4 pixels take 12 and
// stay 12.
std::size_t rowBytes(int width) { return (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3}; }
}  // namespace

std::vector<std::uint32_t> Image::pixels() const {
  std::vector<std::uint32_t> out(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) out[static_cast<std::size_t>(y) * width + x] = pixel(x, y);
  return out;
}

Image read(const std::uint8_t* data, std::size_t size) {
  // The size check comes first and covers every header field read below.
  if (size < kHeader || data[0] != 'B' || data[1] != 'M') throw std::runtime_error("not a BMP file");
  const std::uint32_t offset = le32(data + 10);
  const auto w = static_cast<std::int32_t>(le32(data + 18));
  auto h = static_cast<std::int32_t>(le32(data + 22));
  // The sign holds the row order, so it is noted before h becomes a plain row count.
  const bool bottomUp = h > 0;
  if (h < 0) h = -h;
  if (le32(data + 14) < 40 || le16(data + 26) != 1 || le16(data + 28) != 24 || le32(data + 30) != 0)
    throw std::runtime_error("only uncompressed 24-bit BMP files are supported");
  if (w <= 0 || h <= 0 || w > 16384 || h > 16384) throw std::runtime_error("bad BMP size");
  const std::size_t stride = rowBytes(w);
  // Testing offset first keeps size - offset from wrapping below zero.
  if (offset > size || stride * static_cast<std::size_t>(h) > size - offset)
    throw std::runtime_error("truncated BMP file");
  Image img(w, h);
  for (int y = 0; y < h; ++y) {
    const std::uint8_t* src = data + offset + stride * static_cast<std::size_t>(bottomUp ? h - 1 - y : y);
    std::uint8_t* dst = &img.rgb[static_cast<std::size_t>(y) * w * 3];
    for (int x = 0; x < w; ++x) {
      dst[3 * x] = src[3 * x + 2];
      dst[3 * x + 1] = src[3 * x + 1];
      dst[3 * x + 2] = src[3 * x];
    }
  }
  return img;
}

Image readFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) throw std::runtime_error("cannot read " + path);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  try {
    return read(bytes.data(), bytes.size());
  } catch (const std::runtime_error& e) {
    throw std::runtime_error(path + ": " + e.what());
  }
}

std::vector<std::uint8_t> write(const Image& image) {
  const std::size_t stride = rowBytes(image.width);
  const auto dataSize = static_cast<std::uint32_t>(stride * image.height);
  // The zero fill supplies the row padding and the header fields not set below, such as
  // compression.
  std::vector<std::uint8_t> out(kHeader + dataSize, 0);
  auto put16 = [&](std::size_t at, std::uint16_t v) {
    out[at] = v & 0xff;
    out[at + 1] = v >> 8;
  };
  auto put32 = [&](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = (v >> (8 * i)) & 0xff;
  };
  out[0] = 'B';
  out[1] = 'M';
  put32(2, static_cast<std::uint32_t>(out.size()));
  put32(10, kHeader);
  put32(14, 40);
  put32(18, static_cast<std::uint32_t>(image.width));
  // A positive height declares the bottom-up order in which the loop below places the rows.
  put32(22, static_cast<std::uint32_t>(image.height));
  put16(26, 1);
  put16(28, 24);
  put32(34, dataSize);
  put32(38, 3780);  // 96 dots per inch
  put32(42, 3780);
  for (int y = 0; y < image.height; ++y) {
    std::uint8_t* row = &out[kHeader + static_cast<std::size_t>(image.height - 1 - y) * stride];
    const std::uint8_t* src = &image.rgb[static_cast<std::size_t>(y) * image.width * 3];
    for (int x = 0; x < image.width; ++x) {
      row[3 * x] = src[3 * x + 2];
      row[3 * x + 1] = src[3 * x + 1];
      row[3 * x + 2] = src[3 * x];
    }
  }
  return out;
}

}  // namespace bmp
