// psohonba-fontgen: rasterizes the built-in bitmap fonts.
//
// The game imitates a desktop whose bitmap fonts ("MS Sans Serif", "MS Serif",
// "Small Fonts") are not available here. This tool renders stand-ins for them
// from the DejaVu outline faces with FreeType, monochrome and hinted so that
// they look like crisp bitmap fonts, and writes the result as a C++ source
// holding the tables described in ui/font_data.h. The game then draws text from
// those tables without a font engine.
//
// Usage: psohonba-fontgen FONT_DIR OUT.cpp
//
// The output depends only on the face files and the FreeType version: it is
// written in a fixed order with no time stamps, so repeated runs produce
// byte-identical files.

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One font to build: the desktop font it stands in for and the face that
// replaces it.
struct FontRecipe {
  const char* family;  // desktop family name stored in the table
  int charHeight;      // em size in pixels, i.e. without internal leading
  bool bold;
  bool italic;
  int lineHeight;    // height of a one-line label in this font on the desktop
  const char* file;  // DejaVu face rendered in its place
  // Extra pen advance per glyph in 1/64 pixel (negative narrows), to bring the
  // stand-in's text widths to those of the desktop font. Zero keeps the hinted
  // advance. Otherwise the extra is added to the glyph's exact (unhinted)
  // advance before rounding to whole pixels: the hinted advance is already a
  // whole number of pixels, to which a fraction would add the same for every
  // glyph. The rounded result depends only on the glyph, so it is the same in
  // every run and every text.
  int extraAdvance64;
};

// The faces were picked so that the labels come out about as wide as on the
// desktop; tests/test_fonts.cpp checks the texts against the desktop's widths.
constexpr FontRecipe kFonts[] = {
    // Window font of the welcome window, the game board and their buttons.
    {"MS Sans Serif", 11, false, false, 13, "DejaVuSansCondensed.ttf", 0},
    // Instructions window and the chance label. The condensed face's hinted
    // advances match the desktop's lines to within about 3 %.
    {"MS Sans Serif", 16, false, true, 20, "DejaVuSansCondensed-Oblique.ttf", 0},
    // "Připravte si žaludky" on the welcome window. The narrowest bold face is
    // still some 6 % wider than the desktop's bold (192 pixels against 181),
    // so its advances are narrowed by 36/64 pixel.
    {"MS Sans Serif", 19, true, false, 24, "DejaVuSansCondensed-Bold.ttf", -36},
    // The message label of the game board.
    {"MS Sans Serif", 19, false, true, 24, "DejaVuSansCondensed-Oblique.ttf", 0},
    // The title "Psohonba".
    {"MS Serif", 32, false, true, 35, "DejaVuSerifCondensed-Italic.ttf", 0},
    // "Verze 1.1" on the welcome window: 92 pixels wide as rendered against the
    // desktop's 86, hence the same narrowing as the bold above.
    {"Small Fonts", 19, true, true, 22, "DejaVuSansCondensed-BoldOblique.ttf", -36},
};

// The characters every font carries: printable ASCII, Latin-1 (whose letters
// include most of the Czech accented vowels), the Czech letters outside
// Latin-1, and the typographic dashes, quotes and ellipsis.
std::vector<std::uint32_t> Repertoire() {
  std::vector<std::uint32_t> cps;
  for (std::uint32_t c = 0x20; c <= 0x7E; ++c) cps.push_back(c);
  for (std::uint32_t c = 0xA0; c <= 0xFF; ++c) cps.push_back(c);
  const std::uint32_t kCzech[] = {
      0x010C, 0x010D,  // Č č
      0x010E, 0x010F,  // Ď ď
      0x011A, 0x011B,  // Ě ě
      0x0147, 0x0148,  // Ň ň
      0x0158, 0x0159,  // Ř ř
      0x0160, 0x0161,  // Š š
      0x0164, 0x0165,  // Ť ť
      0x016E, 0x016F,  // Ů ů
      0x017D, 0x017E,  // Ž ž
  };
  const std::uint32_t kMarks[] = {
      0x2013, 0x2014,          // – —
      0x2018, 0x2019,          // ‘ ’
      0x201C, 0x201D, 0x201E,  // “ ” „
      0x2026,                  // …
  };
  cps.insert(cps.end(), std::begin(kCzech), std::end(kCzech));
  cps.insert(cps.end(), std::begin(kMarks), std::end(kMarks));
  std::sort(cps.begin(), cps.end());
  cps.erase(std::unique(cps.begin(), cps.end()), cps.end());
  return cps;
}

struct Glyph {
  std::uint32_t codepoint;
  int advance, bearingX, bearingY, width, height;
  std::uint32_t offset;
};

struct Font {
  const FontRecipe* recipe;
  int ascent;
  int underlineOffset, underlineThickness;
  std::vector<Glyph> glyphs;
  std::vector<std::uint8_t> bits;
};

// Rounds a 26.6 fixed-point value to whole pixels, halves away from zero.
int Round64(long v) { return v >= 0 ? static_cast<int>((v + 32) / 64) : -static_cast<int>((-v + 32) / 64); }

bool Fail(const std::string& what) {
  std::fprintf(stderr, "psohonba-fontgen: %s\n", what.c_str());
  return false;
}

bool BuildFont(FT_Library lib, const std::string& dir, const FontRecipe& recipe, Font& out) {
  const std::string path = dir + "/" + recipe.file;
  FT_Face face = nullptr;
  if (FT_New_Face(lib, path.c_str(), 0, &face) != 0) return Fail("cannot open " + path);
  if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(recipe.charHeight)) != 0) {
    FT_Done_Face(face);
    return Fail("cannot size " + path);
  }
  out.recipe = &recipe;
  out.glyphs.clear();
  out.bits.clear();

  for (std::uint32_t cp : Repertoire()) {
    const FT_UInt index = FT_Get_Char_Index(face, cp);
    if (index == 0) continue;  // not in this face
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) {
      FT_Done_Face(face);
      char name[16];
      std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(cp));
      return Fail(std::string("cannot render ") + name + " from " + path);
    }
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    if (bm.rows > 0 && bm.pixel_mode != FT_PIXEL_MODE_MONO) {
      FT_Done_Face(face);
      return Fail("FreeType rendered a non-monochrome bitmap from " + path);
    }
    Glyph g{};
    g.codepoint = cp;
    g.advance = recipe.extraAdvance64 == 0 ? Round64(slot->advance.x)
                                           : Round64(((slot->linearHoriAdvance + 512) >> 10) + recipe.extraAdvance64);
    g.offset = static_cast<std::uint32_t>(out.bits.size());

    // Trim blank rows and columns so the stored bitmap is the ink's box.
    const int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
    auto ink = [&](int x, int y) { return (bm.buffer[y * bm.pitch + x / 8] >> (7 - x % 8)) & 1; };
    int left = w, right = -1, top = h, bottom = -1;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        if (ink(x, y)) {
          left = std::min(left, x);
          right = std::max(right, x);
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
      }
    }
    if (right >= 0) {
      g.width = right - left + 1;
      g.height = bottom - top + 1;
      g.bearingX = slot->bitmap_left + left;
      g.bearingY = slot->bitmap_top - top;
      const int rowBytes = (g.width + 7) / 8;
      // Rows are written in place at the end of the bits (growing the vector
      // once per glyph) rather than copied in from a row buffer.
      out.bits.resize(out.bits.size() + static_cast<std::size_t>(rowBytes) * (bottom - top + 1), 0);
      std::uint8_t* row = out.bits.data() + g.offset;
      for (int y = top; y <= bottom; ++y, row += rowBytes) {
        for (int x = left; x <= right; ++x) {
          if (ink(x, y)) row[(x - left) / 8] |= static_cast<std::uint8_t>(0x80 >> ((x - left) % 8));
        }
      }
    }
    out.glyphs.push_back(g);
  }

  // The part of the line below the baseline is as deep as the deepest
  // descender among the letters A-Z and a-z as rendered, which is less than the
  // face's nominal descender (that one leaves room for '_' and the like); the
  // rest of the fixed line height lies above the baseline, so the leading sits
  // at the top of the line as on the desktop and keeps the accents of capitals.
  int descent = 0;
  for (const Glyph& g : out.glyphs) {
    const bool asciiLetter = (g.codepoint >= 'A' && g.codepoint <= 'Z') || (g.codepoint >= 'a' && g.codepoint <= 'z');
    if (asciiLetter && g.height > 0) descent = std::max(descent, g.height - g.bearingY);
  }
  out.ascent = recipe.lineHeight - descent;
  // A few marks reach deeper ('_', '|'); like the strokes of a bitmap font
  // they are lifted to end on the line's bottom row rather than be cut off.
  for (Glyph& g : out.glyphs) {
    if (g.height - g.bearingY > descent && g.height <= recipe.lineHeight) g.bearingY = g.height - descent;
  }

  // FreeType gives the underline's centre (negative below the baseline) and
  // thickness in font units; the table wants its top edge below the baseline.
  const long thick64 = std::max<long>(64, FT_MulFix(face->underline_thickness, face->size->metrics.y_scale));
  const long centre64 = -FT_MulFix(face->underline_position, face->size->metrics.y_scale);
  out.underlineThickness = Round64(thick64);
  out.underlineOffset = std::max(1, Round64(centre64 - thick64 / 2));
  // Keep the underline inside the line box.
  const int room = recipe.lineHeight - out.ascent;
  if (out.underlineOffset + out.underlineThickness > room) {
    out.underlineOffset = std::max(1, room - out.underlineThickness);
  }

  FT_Done_Face(face);
  return true;
}

std::string CString(const char* s) {
  std::string r = "\"";
  for (; *s; ++s) {
    if (*s == '"' || *s == '\\') r += '\\';
    r += *s;
  }
  return r + "\"";
}

void WriteFont(std::ostream& os, const Font& f, std::size_t n) {
  const FontRecipe& s = *f.recipe;
  os << "// " << s.family << ", " << s.charHeight << " px" << (s.bold ? ", bold" : "") << (s.italic ? ", italic" : "")
     << ", from " << s.file << "\n";
  os << "constexpr std::uint8_t kBits" << n << "[] = {";
  for (std::size_t i = 0; i < f.bits.size(); ++i) {
    os << (i % 24 == 0 ? "\n    " : " ") << static_cast<int>(f.bits[i]) << ",";
  }
  os << "\n};\n";
  os << "constexpr GlyphData kGlyphs" << n << "[] = {\n";
  for (const Glyph& g : f.glyphs) {
    os << "    {" << g.codepoint << ", " << g.advance << ", " << g.bearingX << ", " << g.bearingY << ", " << g.width
       << ", " << g.height << ", " << g.offset << "},\n";
  }
  os << "};\n";
  os << "constexpr FontData kFont" << n << " = {" << CString(s.family) << ", " << s.charHeight << ", "
     << (s.bold ? "true" : "false") << ", " << (s.italic ? "true" : "false") << ", " << s.lineHeight << ", " << f.ascent
     << ", " << f.underlineOffset << ", " << f.underlineThickness << ", kGlyphs" << n << ", " << f.glyphs.size()
     << ", kBits" << n << "};\n\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: psohonba-fontgen FONT_DIR OUT.cpp\n");
    return 2;
  }
  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib) != 0) {
    Fail("cannot start FreeType");
    return 1;
  }
  std::vector<Font> fonts(std::size(kFonts));
  for (std::size_t i = 0; i < fonts.size(); ++i) {
    if (!BuildFont(lib, argv[1], kFonts[i], fonts[i])) {
      FT_Done_FreeType(lib);
      return 1;
    }
  }
  FT_Done_FreeType(lib);

  std::ostringstream os;
  os << "// Generated by psohonba-fontgen from the DejaVu faces; do not edit.\n"
        "#include \"ui/font_data.h\"\n\n"
        "namespace ui {\nnamespace {\n\n";
  for (std::size_t i = 0; i < fonts.size(); ++i) WriteFont(os, fonts[i], i);
  os << "}  // namespace\n\nconst FontData* const kBuiltinFonts[] = {";
  for (std::size_t i = 0; i < fonts.size(); ++i) os << (i ? ", " : "") << "&kFont" << i;
  os << "};\nconst std::uint32_t kBuiltinFontCount = " << fonts.size() << ";\n\n}  // namespace ui\n";

  // Write through a temporary so an interrupted run leaves no half file.
  const std::string outPath = argv[2], tmpPath = outPath + ".tmp";
  {
    std::ofstream out(tmpPath, std::ios::binary);
    out << os.str();
    if (!out.flush()) {
      Fail("cannot write " + tmpPath);
      return 1;
    }
  }
  if (std::rename(tmpPath.c_str(), outPath.c_str()) != 0) {
    Fail("cannot rename " + tmpPath + " to " + outPath);
    return 1;
  }
  return 0;
}
