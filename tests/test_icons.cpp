// Every icon file the project makes (the desktop's icons, the page's favicon
// and the manifest's icons, all by psohonba-bmp2png) clears exactly the
// pixels that every title bar clears (host::iconPixels): each pixel of the
// key colour, those inside the drawing included, and no other.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bmp.h"
#include "hosts/common/icon.h"

namespace {

struct Png {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
};

Png readPng(const std::string& path) {
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  Png out;
  if (!png_image_begin_read_from_file(&img, path.c_str())) return out;
  img.format = PNG_FORMAT_RGBA;
  out.rgba.resize(PNG_IMAGE_SIZE(img));
  if (!png_image_finish_read(&img, nullptr, out.rgba.data(), 0, nullptr)) return {};
  out.width = static_cast<int>(img.width);
  out.height = static_cast<int>(img.height);
  return out;
}

TEST(IconFiles, ClearThePixelsTheTitleBarsClear) {
  const std::string source = std::string(PSOHONBA_SOURCE_DIR) + "/pictures/icon.bmp";
  const bmp::Image picture = bmp::readFile(source);
  const ui::Bitmap icon(picture.width, picture.height, picture.pixels());
  const std::filesystem::path dir = std::filesystem::path(PSOHONBA_TEST_OUT) / "icon-files";
  std::filesystem::create_directories(dir);
  // The key colour inside the drawing, apart from the ground around it: the
  // case that tells the title bars' rule from a fill from the border.
  int inner = 0;
  for (int y = 1; y + 1 < icon.height(); ++y)
    for (int x = 1; x + 1 < icon.width(); ++x)
      inner += icon.pixel(x, y) == icon.keyPixel() && icon.pixel(x - 1, y) != icon.keyPixel() &&
               icon.pixel(x + 1, y) != icon.keyPixel() && icon.pixel(x, y - 1) != icon.keyPixel() &&
               icon.pixel(x, y + 1) != icon.keyPixel();
  EXPECT_GT(inner, 0) << "the icon has no enclosed pixel of its key colour";

  for (const int scale : {1, 2, 6}) {
    SCOPED_TRACE("scale " + std::to_string(scale));
    const std::string out = (dir / ("icon-" + std::to_string(scale) + ".png")).string();
    std::filesystem::remove(out);
    const std::string command =
        std::string(PSOHONBA_BMP2PNG) + " --scale " + std::to_string(scale) + " " + source + " " + out;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const Png png = readPng(out);
    const int size = icon.width() * scale;
    ASSERT_EQ(png.width, size);
    ASSERT_EQ(png.height, size);
    const std::vector<std::uint32_t> want = host::iconPixels(icon, size);
    int differ = 0;
    for (std::size_t i = 0; i < want.size(); ++i) {
      const std::uint8_t* p = &png.rgba[4 * i];
      const std::uint32_t got = std::uint32_t{p[3]} << 24 | std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
      differ += got != want[i];
    }
    EXPECT_EQ(differ, 0);
  }
}

}  // namespace
