// The built-in pictures, stored in the program as PNG files: the picture the
// game draws (its size known at once, its pixels decoded when first drawn)
// has exactly the pixels of its BMP file in pictures/, and a damaged PNG
// file is reported by name instead of drawn.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "bmp.h"
#include "game/builtin_pictures.h"

namespace {

TEST(BuiltinPictures, EachDrawsExactlyThePixelsOfItsFile) {
  ASSERT_GT(kBuiltinPictureCount, 1u);
  for (std::size_t i = 0; i < kBuiltinPictureCount; ++i) {
    const std::string name = kBuiltinPictures[i].name;
    SCOPED_TRACE(name);
    const bmp::Image want = bmp::readFile(std::string(PSOHONBA_SOURCE_DIR) + "/pictures/" + name + ".bmp");
    const ui::Bitmap& got = BuiltinPicture(name);
    ASSERT_EQ(got.width(), want.width);
    ASSERT_EQ(got.height(), want.height);
    int differ = 0;
    for (int y = 0; y < want.height; ++y)
      for (int x = 0; x < want.width; ++x) differ += got.pixel(x, y) != want.pixel(x, y);
    EXPECT_EQ(differ, 0);
    // Stored compressed: smaller than the pixels' bytes by far.
    EXPECT_LT(kBuiltinPictures[i].size * 4, want.rgb.size());
  }
  EXPECT_THROW(BuiltinPicture("no such picture"), std::runtime_error);
}

// A PNG file spoiled in one way or another: stb_image refuses it, or it
// decodes to another size than the table's, and the error names the picture.
TEST(BuiltinPictures, DamagedFileIsReportedByName) {
  const BuiltinPictureFile& good = kBuiltinPictures[0];
  const std::vector<unsigned char> bytes(good.png, good.png + good.size);
  ASSERT_GT(bytes.size(), 60u);
  ASSERT_EQ(DecodeBuiltinPicture(good).size(), static_cast<std::size_t>(good.width) * good.height);
  const std::size_t idat = std::string(bytes.begin(), bytes.end()).find("IDAT");
  ASSERT_NE(idat, std::string::npos);
  struct Case {
    const char* name;
    std::function<void(std::vector<unsigned char>&, BuiltinPictureFile&)> spoil;
  } cases[] = {
      {"cut short", [](auto& v, auto&) { v.resize(v.size() / 2); }},
      {"not a PNG signature", [](auto& v, auto&) { v[1] = 'X'; }},
      {"empty", [](auto& v, auto&) { v.clear(); }},
      {"image data not a zlib stream", [idat](auto& v, auto&) { v[idat + 4] ^= 0xff; }},
      {"wider in the table", [](auto&, auto& f) { ++f.width; }},
      {"lower in the table", [](auto&, auto& f) { --f.height; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<unsigned char> spoilt = bytes;
    BuiltinPictureFile f = good;
    c.spoil(spoilt, f);
    f.png = spoilt.data();
    f.size = spoilt.size();
    try {
      DecodeBuiltinPicture(f);
      ADD_FAILURE() << "decoded";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), "built-in picture " + std::string(good.name) + " is damaged");
    }
  }
}

}  // namespace
