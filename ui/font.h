// Fonts (TFont): a built-in bitmap face, chosen by the desktop family name,
// character height and style, plus underline and colour. Measures and draws
// UTF-8 text from the built-in tables; no font engine at run time.
#pragma once

#include <string>
#include <string_view>

#include "ui/font_data.h"
#include "ui/geometry.h"

namespace ui {

enum FontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4 };

class Font {
 public:
  // The default window font: "MS Sans Serif", character height 11, regular.
  Font();
  // Throws std::runtime_error when no built-in face matches family, height
  // and the bold and italic bits of `style`.
  Font(std::string_view family, int charHeight, unsigned style = 0, Color color = clWindowText);

  const FontData& face() const { return *face_; }
  bool underline() const { return underline_; }
  Color color() const { return color_; }

  int lineHeight() const { return face_->lineHeight; }
  // Sum of the advances of the text's characters.
  int textWidth(std::string_view utf8) const;
  // The extent of a label showing this text: its width and one line's
  // height; an empty text measures as one space.
  Point labelExtent(std::string_view utf8) const;
  // The glyph for a character, or for '?' when the face lacks it.
  const GlyphData* glyph(char32_t cp) const;

  friend bool operator==(const Font& a, const Font& b) {
    return a.face_ == b.face_ && a.underline_ == b.underline_ && a.color_ == b.color_;
  }

 private:
  const FontData* face_;
  bool underline_ = false;
  Color color_ = clWindowText;
};

// Decodes one UTF-8 character at `i` and advances past it; malformed bytes
// decode as U+FFFD.
char32_t nextCodepoint(std::string_view s, std::size_t& i);

}  // namespace ui
