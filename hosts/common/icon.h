// The application icon as every host hands it to its window system: pixels
// of 0xAARRGGBB, row by row, enlarged pixel for pixel to the size asked for,
// the picture's key colour (the ground around the drawing) fully clear and
// every other pixel opaque.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/bitmap.h"

namespace host {

std::vector<std::uint32_t> iconPixels(const ui::Bitmap& icon, int size);

}  // namespace host
