// The one BMP reader and writer of the project's tools and tests: 24-bit
// uncompressed Windows BMP files, the only kind pictures/ holds (the drawing
// program writes them, the build and the icon converter read them, the tests
// compare with them). Pixels are held as R, G, B bytes, rows top to bottom.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace bmp {

struct Image {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;  // 3 bytes a pixel, rows top to bottom

  Image() = default;
  Image(int w, int h) : width(w), height(h), rgb(static_cast<std::size_t>(w) * h * 3, 255) {}
  // 0x00RRGGBB, as the layer holds pixels.
  std::uint32_t pixel(int x, int y) const {
    const std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
    return std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
  }
  std::vector<std::uint32_t> pixels() const;
};

// Decodes a 24-bit uncompressed BMP, bottom-up or top-down; throws
// std::runtime_error on anything else, a truncated file included.
Image read(const std::uint8_t* data, std::size_t size);
// The same, from a file; the error names the file.
Image readFile(const std::string& path);

// The file as the drawing program writes it: bottom-up rows padded to four
// bytes, 96 dots per inch.
std::vector<std::uint8_t> write(const Image& image);

}  // namespace bmp
