/*
 * Picks a bitmap face from the built-in table and measures UTF-8 text with it. The constructor
 * settles the face once, by exact match. Measuring then decodes one character at a time, looks it
 * up among the face's sorted glyphs and sums the advances.
 */
#include "ui/font.h"

#include <algorithm>
#include <stdexcept>

namespace ui {

namespace {
const FontData* findFace(std::string_view family, int charHeight, bool bold, bool italic) {
  for (std::uint32_t i = 0; i < kBuiltinFontCount; ++i) {
    const FontData* f = kBuiltinFonts[i];
    if (family == f->family && f->charHeight == charHeight && f->bold == bold && f->italic == italic) return f;
  }
  return nullptr;
}
}  // namespace

Font::Font() : Font("MS Sans Serif", 11) {}

Font::Font(std::string_view family, int charHeight, unsigned style, Color color)
    : face_(findFace(family, charHeight, style & fsBold, style & fsItalic)),
      underline_(style & fsUnderline),
      color_(color) {
  // Past this check face_ is never null, so the other methods dereference it untested.
  if (!face_) throw std::runtime_error("no built-in font " + std::string(family) + " " + std::to_string(charHeight));
}

char32_t nextCodepoint(std::string_view s, std::size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i++]);
  if (b0 < 0x80) return b0;
  int extra = b0 >= 0xf0 ? 3 : b0 >= 0xe0 ? 2 : b0 >= 0xc0 ? 1 : -1;
  if (extra < 0 || b0 >= 0xf8) return 0xfffd;
  // The mask keeps the lead byte's payload bits: for C3 A9, 0xc3 & 0x1f gives 3, then (3 << 6) |
  // 0x29 is U+00E9.
  char32_t cp = b0 & (0x3f >> extra);
  for (; extra > 0; --extra) {
    // The byte that breaks the sequence is not consumed, so the next call starts on it.
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xc0) != 0x80) return 0xfffd;
    cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3f);
  }
  return cp;
}

const GlyphData* Font::glyph(char32_t cp) const {
  const GlyphData* begin = face_->glyphs;
  const GlyphData* end = begin + face_->glyphCount;
  auto find = [&](char32_t c) -> const GlyphData* {
    const GlyphData* g =
        std::lower_bound(begin, end, c, [](const GlyphData& gd, char32_t v) { return gd.codepoint < v; });
    return g != end && g->codepoint == c ? g : nullptr;
  };
  if (const GlyphData* g = find(cp)) return g;
  // Null when the face lacks '?' too; textWidth then adds nothing.
  return find(U'?');
}

int Font::textWidth(std::string_view utf8) const {
  int w = 0;
  for (std::size_t i = 0; i < utf8.size();)
    if (const GlyphData* g = glyph(nextCodepoint(utf8, i))) w += g->advance;
  return w;
}

Point Font::labelExtent(std::string_view utf8) const {
  return {textWidth(utf8.empty() ? std::string_view(" ") : utf8), lineHeight()};
}

}  // namespace ui
