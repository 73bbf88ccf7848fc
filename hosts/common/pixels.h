// What the desktop host does to the layer's pixels on their way to a window,
// kept apart from X and SDL so that it can be tested headless: conversion
// from the layer's 0x00RRGGBB into the screen's own pixel format (24-bit and
// 30-bit TrueColor, 16-bit and 15-bit), enlargement by a whole-number scale
// (every layer pixel a scale × scale block of exactly its colour), and the
// way back for the pointer (a device pixel to the layer pixel it shows),
// and the byte order of the images it writes.
#pragma once

#include <bit>
#include <cstdint>

#include "ui/geometry.h"
#include "ui/painter.h"

namespace host {

// The order of a pixel's bytes in memory. enlarge() stores each 16-bit or
// 32-bit pixel as a value, so an image it writes is in this machine's order;
// whatever reads the image (an X server) must be told so, or, where nothing
// can reorder it (an image shared with the server), be of the same order.
enum class ByteOrder { LsbFirst, MsbFirst };
static_assert(std::endian::native == std::endian::little || std::endian::native == std::endian::big,
              "pixels are stored in the machine's byte order, which must be little or big endian");
inline constexpr ByteOrder kImageByteOrder =
    std::endian::native == std::endian::big ? ByteOrder::MsbFirst : ByteOrder::LsbFirst;

// A screen pixel format: its size and where each colour lies in it.
struct PixelFormat {
  int bitsPerPixel = 32;  // 16 or 32
  std::uint32_t redMask = 0xff0000, greenMask = 0x00ff00, blueMask = 0x0000ff;
  // Whether the host can show the layer's colours in this format.
  bool supported() const;
};

// Turns 0x00RRGGBB pixels into pixels of a format. Narrower channels keep
// their top bits; wider ones (10 bits) repeat the top bits, so that white
// stays white and every 8-bit value comes back when read at 8 bits.
class PixelConverter {
 public:
  explicit PixelConverter(const PixelFormat& format);
  std::uint32_t operator()(std::uint32_t rgb) const {
    if (identity_) return rgb;
    return channel(rgb >> 16, red_) | channel(rgb >> 8, green_) | channel(rgb, blue_);
  }
  int bytesPerPixel() const { return format_.bitsPerPixel / 8; }
  // The screen's format is the layer's own: pixels are copied as they are.
  bool identity() const { return identity_; }
  const PixelFormat& format() const { return format_; }

 private:
  struct Channel {
    int shift = 0, bits = 8;
  };
  static Channel channelOf(std::uint32_t mask);
  static std::uint32_t channel(std::uint32_t v, const Channel& c) {
    v &= 0xff;
    const std::uint32_t wide = c.bits <= 8 ? v >> (8 - c.bits) : (v << (c.bits - 8)) | (v >> (16 - c.bits));
    return wide << c.shift;
  }

  PixelFormat format_;
  Channel red_, green_, blue_;
  bool identity_ = false;
};

// Writes the layer rectangle `r` of `src`, enlarged `scale` times, into an
// image of the screen's format whose (0, 0) is the layer's (0, 0) enlarged:
// the device rectangle (r.x × scale, r.y × scale, r.w × scale, r.h × scale).
// The part of `r` that lies outside `src` (a window larger than its form's
// buffer) is filled with `ground`. Nothing is written outside `dstWidth` ×
// `dstHeight` device pixels.
void enlarge(const ui::PixelBuffer& src, const ui::Rect& r, int scale, const PixelConverter& convert, ui::Color ground,
             std::uint8_t* dst, int dstPitch, int dstWidth, int dstHeight);

// The layer coordinate that a device coordinate lies in: division by the
// scale rounded down (also left of and above the window, where it is
// negative).
inline int toLayer(int device, int scale) { return device >= 0 ? device / scale : -((-device + scale - 1) / scale); }

// The layer rectangle whose enlargement covers the device rectangle `d`.
ui::Rect layerRectCovering(const ui::Rect& d, int scale);

}  // namespace host
