// Build tool: makes the PNG files of the application icon (the desktop's
// icons, the page's favicon, the manifest's icons) from its BMP, by the rule
// every title bar shows it with (host::iconPixels, hosts/common/icon.cpp):
// every pixel of the key colour clear, the others opaque, enlarged pixel for
// pixel.
//   psohonba-bmp2png [--scale N] [--ground SIZE RRGGBB] IN.bmp OUT.png
// --scale N enlarges it N times, each pixel becoming an N x N block.
// --ground SIZE RRGGBB then centres it on an opaque SIZE x SIZE square of
// that colour, which also fills its clear pixels (a maskable icon: the
// picture within the middle that every mask keeps).
// The BMP is read by the tools' one reader (bmp.h); libpng writes the PNG.
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "bmp.h"
#include "hosts/common/icon.h"

namespace {

struct Image {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;  // rows top to bottom, 4 bytes a pixel
};

// The icon as every host's title bar shows it, enlarged `scale` times.
Image icon(const bmp::Image& picture, int scale) {
  if (picture.width != picture.height) throw std::runtime_error("the icon is not square");
  const ui::Bitmap bitmap(picture.width, picture.height, picture.pixels());
  Image out;
  out.width = out.height = picture.width * scale;
  for (const std::uint32_t p : host::iconPixels(bitmap, out.width))
    out.rgba.insert(out.rgba.end(), {static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
                                     static_cast<std::uint8_t>(p), static_cast<std::uint8_t>(p >> 24)});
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
  std::fprintf(stderr, "usage: %s [--scale N] [--ground SIZE RRGGBB] IN.bmp OUT.png\n", self);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int scale = 1, groundSize = 0;
  std::uint32_t ground = 0;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--scale" && i + 1 < argc) {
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

  Image img;
  try {
    img = icon(bmp::readFile(files[0]), scale);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  if (groundSize) {
    if (img.width > groundSize || img.height > groundSize) {
      std::fprintf(stderr, "%s: larger than the ground\n", files[0].c_str());
      return 1;
    }
    img = grounded(img, groundSize, ground);
  }
  return writePng(img, files[1]) ? 0 : 1;
}
