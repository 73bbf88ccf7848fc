// The built-in pictures, packed into the program: each unpacks to exactly
// the bytes of its BMP file in pictures/, and the picture the game draws
// (its header read at once, its pixels when first drawn) has exactly the
// pixels of that file.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/builtin_pictures.h"

namespace {

std::vector<unsigned char> committedFile(const std::string& name) {
  std::ifstream f(std::string(PSOHONBA_SOURCE_DIR) + "/pictures/" + name + ".bmp", std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

TEST(BuiltinPictures, EachUnpacksToItsFileAndDrawsItsPixels) {
  ASSERT_GT(kEmbeddedPictureCount, 1u);
  for (std::size_t i = 0; i < kEmbeddedPictureCount; ++i) {
    const std::string name = kEmbeddedPictures[i].name;
    SCOPED_TRACE(name);
    const std::vector<unsigned char> file = committedFile(name);
    ASSERT_FALSE(file.empty());
    EXPECT_LT(kEmbeddedPictures[i].packedSize, file.size());
    EXPECT_TRUE(BuiltinPictureFile(name) == file);
    const ui::Bitmap want = ui::Bitmap::fromBmp(file.data(), file.size());
    const ui::Bitmap& got = BuiltinPicture(name);
    ASSERT_EQ(got.width(), want.width());
    ASSERT_EQ(got.height(), want.height());
    int differ = 0;
    for (int y = 0; y < want.height(); ++y)
      for (int x = 0; x < want.width(); ++x) differ += got.pixel(x, y) != want.pixel(x, y);
    EXPECT_EQ(differ, 0);
  }
  EXPECT_THROW(BuiltinPicture("no such picture"), std::runtime_error);
}

}  // namespace
