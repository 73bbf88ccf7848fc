// The layout of the built-in bitmap fonts. The font tool (tools/generators/fontgen.cpp)
// rasterizes them at build time and writes them as tables of this shape; the
// UI layer measures and draws text from them and needs no font engine.
#pragma once

#include <cstdint>
#include <string_view>

namespace ui {

struct GlyphData {
  std::uint32_t codepoint;
  std::int16_t advance;   // pen advance in pixels
  std::int16_t bearingX;  // left of the bitmap relative to the pen
  std::int16_t bearingY;  // top of the bitmap above the baseline (up is positive)
  std::uint16_t width, height;
  std::uint32_t offset;  // first byte of the bitmap in FontData::bits; rows are
                         // (width + 7) / 8 bytes, most significant bit first
};

struct FontData {
  const char* family;       // the desktop family it stands in for, e.g. "MS Sans Serif"
  std::int16_t charHeight;  // character height in pixels, without internal leading
  bool bold;
  bool italic;
  std::int16_t lineHeight;          // extent of one line of text
  std::int16_t ascent;              // baseline, from the top of the line
  std::int16_t underlineOffset;     // top of the underline below the baseline
  std::int16_t underlineThickness;  // in pixels
  const GlyphData* glyphs;          // sorted by codepoint
  std::uint32_t glyphCount;
  const std::uint8_t* bits;
};

// Every font built into the program (generated).
extern const FontData* const kBuiltinFonts[];
extern const std::uint32_t kBuiltinFontCount;

}  // namespace ui
