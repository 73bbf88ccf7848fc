// The game's pictures: the BMP files of pictures/, built into the program at
// build time (tools/build/embed.cpp writes the table) and looked up by name. Each
// is decoded when it is first drawn and kept for the program's life.
#pragma once

#include <cstddef>
#include <string_view>

#include "ui/bitmap.h"

struct EmbeddedFile {
  const char* name;
  const unsigned char* data;
  std::size_t size;
};

// The table of built-in pictures (generated).
extern const EmbeddedFile kEmbeddedPictures[];
extern const std::size_t kEmbeddedPictureCount;

// The built-in picture of that name ("Form2_Image1", "icon"); throws
// std::runtime_error when there is none.
const ui::Bitmap& BuiltinPicture(std::string_view name);
