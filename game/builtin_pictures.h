// The game's pictures: the BMP files of pictures/, built into the program at
// build time as PNG files (tools/generators/embed.cpp writes the table) and looked
// up by name. Each is decoded, by stb_image, when it is first drawn and kept
// for the program's life.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "ui/bitmap.h"

struct BuiltinPictureFile {
  const char* name;
  const unsigned char* png;
  std::size_t size;   // of the PNG file
  int width, height;  // of the picture, known before it is decoded
};

// The table of built-in pictures (generated).
extern const BuiltinPictureFile kBuiltinPictures[];
extern const std::size_t kBuiltinPictureCount;

// The built-in picture of that name ("Form2_Image1", "icon"); throws
// std::runtime_error when there is none.
const ui::Bitmap& BuiltinPicture(std::string_view name);

// The pixels of a built-in picture's PNG file, 0x00RRGGBB row by row; throws
// std::runtime_error when the file is damaged or not of the table's size.
std::vector<std::uint32_t> DecodeBuiltinPicture(const BuiltinPictureFile& file);
