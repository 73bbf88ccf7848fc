// Build tool: converts an uncompressed Windows BMP (1, 4, 8, 24 or 32 bits a
// pixel, bottom-up or top-down) into an RGBA PNG, for the desktop icon.
//   psohonba-bmp2png [--transparent-white] [--scale N] IN.bmp OUT.png
// --transparent-white makes the white around the picture transparent: every
// pure white pixel that the border reaches through other white pixels (white
// inside the picture stays white). --scale N enlarges it N times, each pixel
// becoming an N x N block. --ground SIZE RRGGBB then centres it on an
// opaque SIZE x SIZE square of that colour, which also fills its transparent
// pixels (a maskable icon: the picture within the middle that every mask
// keeps).
// Reading the BMP and the enlargement are done here; libpng writes the PNG.
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Image {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;  // rows top to bottom, 4 bytes a pixel
};

std::uint32_t le(const std::vector<std::uint8_t>& b, std::size_t at, int bytes) {
  if (at + bytes > b.size()) throw std::runtime_error("truncated file");
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b[at + i];
  return v;
}

Image readBmp(const std::vector<std::uint8_t>& f) {
  if (f.size() < 54 || f[0] != 'B' || f[1] != 'M') throw std::runtime_error("not a BMP file");
  const std::uint32_t dataAt = le(f, 10, 4);
  const std::uint32_t headerSize = le(f, 14, 4);
  if (headerSize < 40) throw std::runtime_error("unsupported BMP header");
  const auto width = static_cast<std::int32_t>(le(f, 18, 4));
  const auto rawHeight = static_cast<std::int32_t>(le(f, 22, 4));
  const unsigned bpp = le(f, 28, 2);
  const unsigned compression = le(f, 30, 4);
  std::uint32_t colours = le(f, 46, 4);
  const bool topDown = rawHeight < 0;
  const std::int32_t height = topDown ? -rawHeight : rawHeight;
  if (width <= 0 || height <= 0 || width > 4096 || height > 4096) throw std::runtime_error("unsupported BMP size");
  if (!(compression == 0 || (compression == 3 && bpp == 32))) throw std::runtime_error("compressed BMP not supported");
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) throw std::runtime_error("unsupported BMP depth");

  std::vector<std::uint8_t> palette;  // B, G, R, reserved
  if (bpp <= 8) {
    if (colours == 0) colours = 1u << bpp;
    const std::size_t at = 14 + headerSize;
    if (at + 4 * colours > f.size()) throw std::runtime_error("truncated palette");
    palette.assign(f.begin() + at, f.begin() + at + 4 * colours);
  }

  Image img;
  img.width = width;
  img.height = height;
  img.rgba.resize(static_cast<std::size_t>(width) * height * 4);
  const std::size_t stride = ((static_cast<std::size_t>(width) * bpp + 31) / 32) * 4;
  if (dataAt + stride * height > f.size()) throw std::runtime_error("truncated pixel data");
  for (int y = 0; y < height; ++y) {
    const std::size_t row = dataAt + stride * (topDown ? y : height - 1 - y);
    for (int x = 0; x < width; ++x) {
      std::uint8_t r, g, b;
      if (bpp <= 8) {
        const std::size_t bit = static_cast<std::size_t>(x) * bpp;
        const unsigned byte = f[row + bit / 8];
        const unsigned index = (byte >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
        if (index >= colours) throw std::runtime_error("colour index outside the palette");
        b = palette[4 * index];
        g = palette[4 * index + 1];
        r = palette[4 * index + 2];
      } else {
        const std::size_t p = row + static_cast<std::size_t>(x) * (bpp / 8);
        b = f[p];
        g = f[p + 1];
        r = f[p + 2];
      }
      std::uint8_t* out = &img.rgba[(static_cast<std::size_t>(y) * width + x) * 4];
      out[0] = r;
      out[1] = g;
      out[2] = b;
      out[3] = 255;
    }
  }
  return img;
}

// Makes the white that the border reaches transparent (4-connected fill).
void clearOuterWhite(Image& img) {
  const int w = img.width, h = img.height;
  auto white = [&](int x, int y) {
    const std::uint8_t* p = &img.rgba[(static_cast<std::size_t>(y) * w + x) * 4];
    return p[0] == 255 && p[1] == 255 && p[2] == 255 && p[3] == 255;
  };
  std::vector<std::pair<int, int>> todo;
  auto visit = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= w || y >= h || !white(x, y)) return;
    img.rgba[(static_cast<std::size_t>(y) * w + x) * 4 + 3] = 0;
    todo.emplace_back(x, y);
  };
  for (int x = 0; x < w; ++x) {
    visit(x, 0);
    visit(x, h - 1);
  }
  for (int y = 0; y < h; ++y) {
    visit(0, y);
    visit(w - 1, y);
  }
  while (!todo.empty()) {
    const auto [x, y] = todo.back();
    todo.pop_back();
    visit(x + 1, y);
    visit(x - 1, y);
    visit(x, y + 1);
    visit(x, y - 1);
  }
  // Fully transparent pixels carry no colour.
  for (std::size_t i = 0; i < img.rgba.size(); i += 4)
    if (img.rgba[i + 3] == 0) img.rgba[i] = img.rgba[i + 1] = img.rgba[i + 2] = 0;
}

Image scaled(const Image& src, int n) {
  Image out;
  out.width = src.width * n;
  out.height = src.height * n;
  out.rgba.resize(static_cast<std::size_t>(out.width) * out.height * 4);
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x)
      for (int c = 0; c < 4; ++c)
        out.rgba[(static_cast<std::size_t>(y) * out.width + x) * 4 + c] =
            src.rgba[(static_cast<std::size_t>(y / n) * src.width + x / n) * 4 + c];
  return out;
}

Image grounded(const Image& src, int size, std::uint32_t rgb) {
  Image out;
  out.width = out.height = size;
  out.rgba.resize(static_cast<std::size_t>(size) * size * 4);
  const int ox = (size - src.width) / 2, oy = (size - src.height) / 2;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      std::uint8_t* o = &out.rgba[(static_cast<std::size_t>(y) * size + x) * 4];
      const int sx = x - ox, sy = y - oy;
      const std::uint8_t* i = sx >= 0 && sy >= 0 && sx < src.width && sy < src.height
                                  ? &src.rgba[(static_cast<std::size_t>(sy) * src.width + sx) * 4]
                                  : nullptr;
      if (i && i[3] == 255) {
        std::copy(i, i + 4, o);
      } else {
        o[0] = static_cast<std::uint8_t>(rgb >> 16);
        o[1] = static_cast<std::uint8_t>(rgb >> 8);
        o[2] = static_cast<std::uint8_t>(rgb);
        o[3] = 255;
      }
    }
  return out;
}

// Writes 8-bit RGBA through libpng's simplified interface, which chooses
// the filters and compresses the image data.
bool writePng(const Image& img, const std::string& path) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(img.width);
  png.height = static_cast<png_uint_32>(img.height);
  png.format = PNG_FORMAT_RGBA;
  if (png_image_write_to_file(&png, path.c_str(), 0, img.rgba.data(), 0, nullptr)) return true;
  std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), png.message);
  return false;
}

int usage(const char* self) {
  std::fprintf(stderr, "usage: %s [--transparent-white] [--scale N] [--ground SIZE RRGGBB] IN.bmp OUT.png\n", self);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  bool transparentWhite = false;
  int scale = 1, groundSize = 0;
  std::uint32_t ground = 0;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--transparent-white") {
      transparentWhite = true;
    } else if (arg == "--scale" && i + 1 < argc) {
      scale = std::atoi(argv[++i]);
      if (scale < 1 || scale > 16) return usage(argv[0]);
    } else if (arg == "--ground" && i + 2 < argc) {
      groundSize = std::atoi(argv[++i]);
      char* end = nullptr;
      ground = static_cast<std::uint32_t>(std::strtoul(argv[++i], &end, 16));
      if (groundSize < 1 || groundSize > 4096 || *end || ground > 0xffffff) return usage(argv[0]);
    } else if (!arg.empty() && arg[0] == '-') {
      return usage(argv[0]);
    } else {
      files.push_back(arg);
    }
  }
  if (files.size() != 2) return usage(argv[0]);

  std::ifstream in(files[0], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", files[0].c_str());
    return 1;
  }
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Image img;
  try {
    img = readBmp(bytes);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", files[0].c_str(), e.what());
    return 1;
  }
  if (transparentWhite) clearOuterWhite(img);
  if (scale > 1) img = scaled(img, scale);
  if (groundSize) {
    if (img.width > groundSize || img.height > groundSize) {
      std::fprintf(stderr, "%s: larger than the ground\n", files[0].c_str());
      return 1;
    }
    img = grounded(img, groundSize, ground);
  }
  return writePng(img, files[1]) ? 0 : 1;
}
