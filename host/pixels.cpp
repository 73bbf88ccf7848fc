/*
 * Draws parts of a layer's pixel buffer into device memory, enlarged by a whole factor and
 * converted to the device's pixel format. PixelFormat checks the colour masks, PixelConverter
 * derives shifts and widths from them, and enlarge uses the converter for each block of device
 * pixels. layerRectCovering maps the other way, from device pixels to the layer.
 */
#include "host/pixels.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace host {

namespace {

// Shifted down to bit 0, an unbroken mask is all ones, so it shares no bit with itself plus 1:
// 0xf800 becomes 0x1f, and 0x1f & 0x20 is 0. Zero must go first, as its shift would be 32, which
// is undefined.
bool contiguous(std::uint32_t mask) {
  if (mask == 0) return false;
  const std::uint32_t shifted = mask >> std::countr_zero(mask);
  return (shifted & (shifted + 1)) == 0;
}

void store(std::uint8_t* p, std::uint32_t v, int bytes) {
  if (bytes == 4) {
    std::memcpy(p, &v, 4);
  } else {
    const auto v16 = static_cast<std::uint16_t>(v);
    std::memcpy(p, &v16, 2);
  }
}

}  // namespace

bool PixelFormat::supported() const {
  if (bitsPerPixel != 16 && bitsPerPixel != 32) return false;
  for (const std::uint32_t m : {redMask, greenMask, blueMask}) {
    if (!contiguous(m) || std::popcount(m) < 4 || std::popcount(m) > 16) return false;
    if (bitsPerPixel == 16 && m > 0xffff) return false;
  }
  return (redMask & greenMask) == 0 && (redMask & blueMask) == 0 && (greenMask & blueMask) == 0;
}

PixelConverter::Channel PixelConverter::channelOf(std::uint32_t mask) {
  return {std::countr_zero(mask), std::popcount(mask)};
}

// When identity_ holds, device pixels equal the layer's 0x00RRGGBB words and enlarge may copy
// whole rows.
PixelConverter::PixelConverter(const PixelFormat& format)
    : format_(format),
      red_(channelOf(format.redMask)),
      green_(channelOf(format.greenMask)),
      blue_(channelOf(format.blueMask)),
      identity_(format.bitsPerPixel == 32 && format.redMask == 0xff0000 && format.greenMask == 0x00ff00 &&
                format.blueMask == 0x0000ff) {}

void enlarge(const ui::PixelBuffer& src, const ui::Rect& r, int scale, const PixelConverter& convert, ui::Color ground,
             std::uint8_t* dst, int dstPitch, int dstWidth, int dstHeight) {
  const ui::Rect d =
      ui::Rect{r.x * scale, r.y * scale, r.w * scale, r.h * scale}.intersect({0, 0, dstWidth, dstHeight});
  if (d.empty()) return;
  const int bytes = convert.bytesPerPixel();
  const std::uint32_t groundPixel = convert(ground.pixel());
  const std::size_t rowBytes = static_cast<std::size_t>(d.w) * bytes;
  // d starts at 0 or at a multiple of scale, so only the last block can be cut: at scale 3 and a
  // device height of 10, layer row 3 fills device row 9 alone.
  for (int ly = d.y / scale; ly * scale < d.bottom(); ++ly) {
    const int y0 = std::max(ly * scale, d.y), y1 = std::min((ly + 1) * scale, d.bottom());
    std::uint8_t* first = dst + static_cast<std::ptrdiff_t>(y0) * dstPitch + static_cast<std::ptrdiff_t>(d.x) * bytes;
    const bool rowInside = ly >= 0 && ly < src.height();
    const std::uint32_t* in = rowInside ? src.row(ly) : nullptr;
    // The straight copy needs the whole span inside the source; otherwise the slower path fills
    // what lies outside with the ground colour.
    if (scale == 1 && convert.identity() && rowInside && d.x >= 0 && d.right() <= src.width()) {
      std::memcpy(first, in + d.x, rowBytes);
    } else {
      std::uint8_t* out = first;
      for (int lx = d.x / scale; lx * scale < d.right(); ++lx) {
        const int x0 = std::max(lx * scale, d.x), x1 = std::min((lx + 1) * scale, d.right());
        const std::uint32_t v = rowInside && lx >= 0 && lx < src.width() ? convert(in[lx]) : groundPixel;
        for (int x = x0; x < x1; ++x, out += bytes) store(out, v, bytes);
      }
    }
    // The other device rows of this layer row are the same.
    for (int y = y0 + 1; y < y1; ++y)
      std::memcpy(dst + static_cast<std::ptrdiff_t>(y) * dstPitch + static_cast<std::ptrdiff_t>(d.x) * bytes, first,
                  rowBytes);
  }
}

// The last covered pixel is mapped, not the exclusive edge. At scale 2, x 2 and width 4 cover
// pixels 2 to 5, layer columns 1 to 2; the edge 6 would add column 3.
ui::Rect layerRectCovering(const ui::Rect& d, int scale) {
  if (d.empty()) return {};
  const int x0 = toLayer(d.x, scale), y0 = toLayer(d.y, scale);
  const int x1 = toLayer(d.right() - 1, scale), y1 = toLayer(d.bottom() - 1, scale);
  return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

}  // namespace host
