/*
 * Samples the icon into a square pixel array with an alpha channel.
 */
#include "hosts/common/icon.h"

namespace host {

std::vector<std::uint32_t> iconPixels(const ui::Bitmap& icon, int size) {
  std::vector<std::uint32_t> out;
  out.reserve(static_cast<std::size_t>(size) * size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Multiplying before dividing keeps the fraction: width 32, size 48, x 47 reads column 31.
      const std::uint32_t p = icon.pixel(x * icon.width() / size, y * icon.height() / size);
      out.push_back(p == icon.keyPixel() ? 0u : 0xff000000u | p);
    }
  return out;
}

}  // namespace host
