#include "hosts/common/pixels.h"

// The vector path of the enlargement only where the compiler targets SSE2
// (every x86-64, not Debian's i386 baseline); elsewhere the plain loop.
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <cstring>
#include <type_traits>

namespace host {

namespace {

bool contiguous(std::uint32_t mask) {
  if (mask == 0) return false;
  const std::uint32_t shifted = mask >> std::countr_zero(mask);
  return (shifted & (shifted + 1)) == 0;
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

PixelConverter::PixelConverter(const PixelFormat& format)
    : format_(format),
      red_(channelOf(format.redMask)),
      green_(channelOf(format.greenMask)),
      blue_(channelOf(format.blueMask)),
      identity_(format.bitsPerPixel == 32 && format.redMask == 0xff0000 && format.greenMask == 0x00ff00 &&
                format.blueMask == 0x0000ff) {}

namespace {

#ifdef __SSE2__
// Four layer pixels, each repeated `kScale` times, written with vector
// stores: the enlargement's first device row is most of its work.
template <int kScale>
std::uint32_t* expandFour(const std::uint32_t* in, std::uint32_t* out) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
  auto put = [&](__m128i x) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), x);
    out += 4;
  };
  if constexpr (kScale == 2) {
    put(_mm_unpacklo_epi32(v, v));  // a a b b
    put(_mm_unpackhi_epi32(v, v));  // c c d d
  } else {
    put(_mm_shuffle_epi32(v, _MM_SHUFFLE(1, 0, 0, 0)));  // a a a b
    put(_mm_shuffle_epi32(v, _MM_SHUFFLE(2, 2, 1, 1)));  // b b c c
    put(_mm_shuffle_epi32(v, _MM_SHUFFLE(3, 3, 3, 2)));  // c d d d
  }
  return out;
}
#endif

// One device row of a layer row: each layer pixel from `lx0` on repeated
// `scale` times, the first `skip` device pixels of the first block left out,
// `count` device pixels in all; layer pixels outside the row (or no row at
// all) show `ground`. `Pixel` is the screen's pixel type; a scale known when
// compiling lets the block loop unroll.
template <typename Pixel, int kScale>
void expandRow(const std::uint32_t* in, int lx0, int skip, int count, int srcWidth, std::uint32_t ground,
               const PixelConverter& convert, Pixel* out, int scale) {
  const int s = kScale > 0 ? kScale : scale;
  int lx = lx0;
  auto value = [&](int x) { return static_cast<Pixel>(in && x >= 0 && x < srcWidth ? convert(in[x]) : ground); };
  // The part of the first block that falls inside.
  if (skip > 0) {
    const Pixel v = value(lx++);
    for (int k = skip; k < s && count > 0; ++k, --count) *out++ = v;
  }
  // Whole blocks: those of layer pixels outside the row, then those inside
  // it (the common case, with no test per pixel), then outside again.
  const int whole = count / s;
  const int insideFrom = in ? std::clamp(-lx, 0, whole) : whole;
  const int insideTo = in ? std::clamp(srcWidth - lx, insideFrom, whole) : whole;
  for (int i = 0; i < insideFrom; ++i)
    for (int k = 0; k < s; ++k) *out++ = static_cast<Pixel>(ground);
  if (convert.identity()) {
    int i = insideFrom;
#ifdef __SSE2__
    if constexpr (std::is_same_v<Pixel, std::uint32_t> && (kScale == 2 || kScale == 3))
      for (; i + 4 <= insideTo; i += 4) out = expandFour<kScale>(in + lx + i, out);
#endif
    for (; i < insideTo; ++i) {
      const Pixel v = static_cast<Pixel>(in[lx + i]);
      for (int k = 0; k < s; ++k) *out++ = v;
    }
  } else {
    for (int i = insideFrom; i < insideTo; ++i) {
      const Pixel v = static_cast<Pixel>(convert(in[lx + i]));
      for (int k = 0; k < s; ++k) *out++ = v;
    }
  }
  for (int i = insideTo; i < whole; ++i)
    for (int k = 0; k < s; ++k) *out++ = static_cast<Pixel>(ground);
  lx += whole;
  count -= whole * s;
  // The part of the last block that falls inside.
  if (count > 0) {
    const Pixel v = value(lx);
    while (count-- > 0) *out++ = v;
  }
}

template <typename Pixel>
void expandRowAnyScale(const std::uint32_t* in, int lx0, int skip, int count, int srcWidth, std::uint32_t ground,
                       const PixelConverter& convert, Pixel* out, int scale) {
  switch (scale) {
    case 1:
      expandRow<Pixel, 1>(in, lx0, skip, count, srcWidth, ground, convert, out, scale);
      break;
    case 2:
      expandRow<Pixel, 2>(in, lx0, skip, count, srcWidth, ground, convert, out, scale);
      break;
    case 3:
      expandRow<Pixel, 3>(in, lx0, skip, count, srcWidth, ground, convert, out, scale);
      break;
    default:
      expandRow<Pixel, 0>(in, lx0, skip, count, srcWidth, ground, convert, out, scale);
      break;
  }
}

}  // namespace

void enlarge(const ui::PixelBuffer& src, const ui::Rect& r, int scale, const PixelConverter& convert, ui::Color ground,
             std::uint8_t* dst, int dstPitch, int dstWidth, int dstHeight) {
  const ui::Rect d =
      ui::Rect{r.x * scale, r.y * scale, r.w * scale, r.h * scale}.intersect({0, 0, dstWidth, dstHeight});
  if (d.empty()) return;
  const int bytes = convert.bytesPerPixel();
  const std::uint32_t groundPixel = convert(ground.pixel());
  const std::size_t rowBytes = static_cast<std::size_t>(d.w) * bytes;
  const int lx0 = toLayer(d.x, scale), skip = d.x - lx0 * scale;
  for (int ly = toLayer(d.y, scale); ly * scale < d.bottom(); ++ly) {
    const int y0 = std::max(ly * scale, d.y), y1 = std::min((ly + 1) * scale, d.bottom());
    std::uint8_t* first = dst + static_cast<std::ptrdiff_t>(y0) * dstPitch + static_cast<std::ptrdiff_t>(d.x) * bytes;
    const std::uint32_t* in = ly >= 0 && ly < src.height() ? src.row(ly) : nullptr;
    if (scale == 1 && convert.identity() && in && d.x >= 0 && d.right() <= src.width()) {
      std::memcpy(first, in + d.x, rowBytes);
    } else if (bytes == 4) {
      expandRowAnyScale(in, lx0, skip, d.w, src.width(), groundPixel, convert, reinterpret_cast<std::uint32_t*>(first),
                        scale);
    } else {
      expandRowAnyScale(in, lx0, skip, d.w, src.width(), groundPixel, convert, reinterpret_cast<std::uint16_t*>(first),
                        scale);
    }
    // The other device rows of this layer row are the same.
    for (int y = y0 + 1; y < y1; ++y)
      std::memcpy(dst + static_cast<std::ptrdiff_t>(y) * dstPitch + static_cast<std::ptrdiff_t>(d.x) * bytes, first,
                  rowBytes);
  }
}

ui::Rect layerRectCovering(const ui::Rect& d, int scale) {
  if (d.empty()) return {};
  const int x0 = toLayer(d.x, scale), y0 = toLayer(d.y, scale);
  const int x1 = toLayer(d.right() - 1, scale), y1 = toLayer(d.bottom() - 1, scale);
  return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

}  // namespace host
