/*
 * Draws in software into a window's pixels. Drawing calls take local coordinates, add the
 * painter's offset and cut the result to a clip kept in buffer coordinates before touching memory.
 * The clip starts inside the buffer and sub() can only narrow it, so row writes need no further
 * bounds check. Resizing the buffer while a painter on it is in use breaks that.
 */
#include "ui/painter.h"

#include <algorithm>
#include <cstring>

#include "ui/font.h"

namespace ui {

void PixelBuffer::resize(int w, int h) {
  w_ = std::max(0, w);
  h_ = std::max(0, h);
  const std::size_t n = static_cast<std::size_t>(w_) * h_;
  // A window made large for a moment and then small again gives the memory
  // back instead of keeping the peak for the rest of the program.
  if (n < px_.capacity() / 2) {
    // Swapping in a fresh vector frees the old block, where assign() would keep its capacity.
    // Either way the pixels end up zero, so the window must be painted again.
    std::vector<std::uint32_t>(n, 0).swap(px_);
  } else {
    px_.assign(n, 0);
  }
}

Painter::Painter(PixelBuffer& buf, const Rect& clip) : buf_(&buf), clip_(clip.intersect(buf.rect())) {}

// Offsets add up through nested parts: from offset (10, 20), sub(5, 5, {0, 0, 30, 30}) gives
// offset (15, 25) and cuts the clip to {15, 25, 30, 30}.
Painter Painter::sub(int dx, int dy, const Rect& localClip) const {
  const int ndx = dx_ + dx, ndy = dy_ + dy;
  return Painter(*buf_, clip_.intersect(localClip.translated(ndx, ndy)), ndx, ndy);
}

void Painter::fillRect(const Rect& r, Color c) {
  const Rect a = r.translated(dx_, dy_).intersect(clip_);
  if (a.empty()) return;
  const std::uint32_t p = c.pixel();
  for (int y = a.y; y < a.bottom(); ++y) std::fill_n(buf_->row(y) + a.x, a.w, p);
}

void Painter::hline(int x0, int x1, int y, Color c) {
  if (x1 < x0) std::swap(x0, x1);
  fillRect({x0, y, x1 - x0 + 1, 1}, c);
}

void Painter::vline(int x, int y0, int y1, Color c) {
  if (y1 < y0) std::swap(y0, y1);
  fillRect({x, y0, 1, y1 - y0 + 1}, c);
}

void Painter::setPixel(int x, int y, Color c) {
  x += dx_;
  y += dy_;
  if (clip_.contains(x, y)) buf_->row(y)[x] = c.pixel();
}

void Painter::drawBitmap(const Bitmap& bmp, int x, int y, bool transparent) {
  const Rect dst = Rect{x + dx_, y + dy_, bmp.width(), bmp.height()}.intersect(clip_);
  if (dst.empty()) return;
  const int sx0 = dst.x - (x + dx_), sy0 = dst.y - (y + dy_);
  for (int row = 0; row < dst.h; ++row) {
    const int sy = sy0 + row;
    std::uint32_t* out = buf_->row(dst.y + row) + dst.x;
    const std::uint32_t* in = bmp.row(sy) + sx0;
    if (!transparent) {
      std::memcpy(out, in, static_cast<std::size_t>(dst.w) * 4);
      continue;
    }
    // Copy only the runs of non-key pixels that fall inside the clip.
    for (const Bitmap::Run& run : bmp.opaqueRuns(sy)) {
      // Runs count in bitmap columns, while out and in already stand at column sx0. With sx0 3 and
      // width 4, a run of 6 from column 2 copies columns 3 to 6.
      const int a = std::max(run.start, sx0), b = std::min(run.start + run.length, sx0 + dst.w);
      if (a < b) std::memcpy(out + (a - sx0), in + (a - sx0), static_cast<std::size_t>(b - a) * 4);
    }
  }
}

void Painter::drawText(const Font& font, int x, int y, std::string_view utf8, Color c) {
  const FontData& face = font.face();
  const std::uint32_t p = c.pixel();
  const int baseline = y + face.ascent;
  int pen = x;
  for (std::size_t i = 0; i < utf8.size();) {
    const GlyphData* g = font.glyph(nextCodepoint(utf8, i));
    // A code point without a glyph takes no width.
    if (!g) continue;
    const int gx = pen + g->bearingX + dx_, gy = baseline - g->bearingY + dy_;
    const Rect box = Rect{gx, gy, g->width, g->height}.intersect(clip_);
    if (!box.empty()) {
      const int rowBytes = (g->width + 7) / 8;
      for (int yy = box.y; yy < box.bottom(); ++yy) {
        const std::uint8_t* bits = face.bits + g->offset + static_cast<std::size_t>(yy - gy) * rowBytes;
        std::uint32_t* out = buf_->row(yy);
        for (int xx = box.x; xx < box.right(); ++xx) {
          const int bx = xx - gx;
          // Glyph rows fill whole bytes, leftmost pixel in the top bit: column 9 is mask 0x40 of
          // byte 1.
          if (bits[bx >> 3] & (0x80 >> (bx & 7))) out[xx] = p;
        }
      }
    }
    pen += g->advance;
  }
  if (font.underline()) {
    const int uy = baseline + face.underlineOffset;
    // Local coordinates here, since fillRect adds the offset itself.
    fillRect({x, uy, pen - x, std::max<int>(1, face.underlineThickness)}, c);
  }
}

void Painter::focusRect(const Rect& r) {
  // Every other pixel, starting at the corner, as the classic focus outline.
  for (int x = r.x; x < r.right(); x += 2) {
    setPixel(x, r.y, clBlack);
    setPixel(x, r.bottom() - 1, clBlack);
  }
  for (int y = r.y; y < r.bottom(); y += 2) {
    setPixel(r.x, y, clBlack);
    setPixel(r.right() - 1, y, clBlack);
  }
}

}  // namespace ui
