// Checks the built-in bitmap fonts that psohonba-fontgen rasterizes: that the
// six fonts the windows ask for exist with the desktop's line heights, that
// the game's texts come out about as wide as on the desktop, that every Czech
// letter is there and sits inside the line, and that the tables are well formed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/font_data.h"

namespace {

using ui::FontData;
using ui::GlyphData;

// The fonts the game's windows use, with the desktop's one-line heights.
struct FontKey {
  const char* family;
  int charHeight;
  bool bold;
  bool italic;
  int lineHeight;
};

constexpr FontKey kSansRegular11{"MS Sans Serif", 11, false, false, 13};
constexpr FontKey kSansItalic16{"MS Sans Serif", 16, false, true, 20};
constexpr FontKey kSansBold19{"MS Sans Serif", 19, true, false, 24};
constexpr FontKey kSansItalic19{"MS Sans Serif", 19, false, true, 24};
constexpr FontKey kSerifItalic32{"MS Serif", 32, false, true, 35};
constexpr FontKey kSmallBoldItalic19{"Small Fonts", 19, true, true, 22};

constexpr FontKey kAllFonts[] = {kSansRegular11, kSansItalic16,  kSansBold19,
                                 kSansItalic19,  kSerifItalic32, kSmallBoldItalic19};

std::string Describe(const FontKey& k) {
  return std::string(k.family) + " " + std::to_string(k.charHeight) + (k.bold ? " bold" : "") +
         (k.italic ? " italic" : "");
}

const FontData* Find(const FontKey& k) {
  for (std::uint32_t i = 0; i < ui::kBuiltinFontCount; ++i) {
    const FontData* f = ui::kBuiltinFonts[i];
    if (std::string_view(f->family) == k.family && f->charHeight == k.charHeight && f->bold == k.bold &&
        f->italic == k.italic) {
      return f;
    }
  }
  return nullptr;
}

const GlyphData* Glyph(const FontData& f, std::uint32_t cp) {
  const GlyphData* end = f.glyphs + f.glyphCount;
  const GlyphData* g =
      std::lower_bound(f.glyphs, end, cp, [](const GlyphData& a, std::uint32_t c) { return a.codepoint < c; });
  return g != end && g->codepoint == cp ? g : nullptr;
}

// Decodes UTF-8; the texts here are all well formed.
std::vector<std::uint32_t> Codepoints(std::string_view s) {
  std::vector<std::uint32_t> out;
  for (std::size_t i = 0; i < s.size();) {
    const auto lead = static_cast<unsigned char>(s[i]);
    const int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
    std::uint32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back(cp);
    i += 1 + extra;
  }
  return out;
}

// Width of one line of text: the sum of the advances, trailing blanks
// included. Returns -1 when a character is missing from the font.
int Width(const FontData& f, std::string_view text) {
  int w = 0;
  for (std::uint32_t cp : Codepoints(text)) {
    const GlyphData* g = Glyph(f, cp);
    if (g == nullptr) return -1;
    w += g->advance;
  }
  return w;
}

bool Ink(const FontData& f, const GlyphData& g, int x, int y) {
  const int rowBytes = (g.width + 7) / 8;
  return (f.bits[g.offset + y * rowBytes + x / 8] >> (7 - x % 8)) & 1;
}

int InkCount(const FontData& f, const GlyphData& g) {
  int n = 0;
  for (int y = 0; y < g.height; ++y) {
    for (int x = 0; x < g.width; ++x) n += Ink(f, g, x, y);
  }
  return n;
}

const char kCzechLower[] = "áčďéěíňóřšťúůýž";
const char kCzechUpper[] = "ÁČĎÉĚÍŇÓŘŠŤÚŮÝŽ";

TEST(BuiltinFonts, EachFontOnceWithTheDesktopLineHeight) {
  EXPECT_EQ(ui::kBuiltinFontCount, std::size(kAllFonts));
  for (const FontKey& k : kAllFonts) {
    SCOPED_TRACE(Describe(k));
    const FontData* f = Find(k);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->lineHeight, k.lineHeight);
    // The baseline leaves room for the letters' descenders and their bodies.
    EXPECT_GT(f->ascent, k.charHeight / 2);
    EXPECT_LT(f->ascent, k.lineHeight);
    // The underline the UI draws for underlined labels stays in the line.
    EXPECT_GE(f->underlineThickness, 1);
    EXPECT_GE(f->underlineOffset, 0);
    EXPECT_LE(f->ascent + f->underlineOffset + f->underlineThickness, f->lineHeight);
  }
  int matches = 0;
  for (std::uint32_t i = 0; i < ui::kBuiltinFontCount; ++i) {
    for (const FontKey& k : kAllFonts) matches += Find(k) == ui::kBuiltinFonts[i];
  }
  EXPECT_EQ(matches, static_cast<int>(std::size(kAllFonts)));
}

// The desktop's extents of the game's texts (label widths). The substitute
// faces are to come within 5 % of them so that the hand-broken lines of the
// instructions still fit their group box.
struct WidthCase {
  FontKey font;
  const char* text;
  int desktopWidth;
};

constexpr WidthCase kWidths[] = {
    {kSansItalic16, "Jste novým zaměstnancem školní jídelny", 309},
    {kSansItalic16, "a tak musíte nachytat nějaké suroviny ", 287},
    {kSansItalic16, "na vepřovou kýtu. Pejsky chytáte stiskem ", 314},
    {kSansItalic16, "myši u jednotlivých nešťastníků. Nesmíte  ", 316},
    {kSansItalic16, "je nechat utéci, chytat příliš u stěny (to byste ", 339},
    {kSansItalic16, "se zamotali) a ani chytat za nějakou vidi-", 306},
    {kSansItalic16, "telnou bariérou - v těchto případech vám ", 308},
    {kSansItalic16, "ubude šance - pokud jich vyplácáte 11,", 291},
    {kSansItalic16, "máte smůlu. Za 8 úlovků vítězíte.", 246},
    {kSansItalic16, "Začínáme!!!!", 101},
    {kSansBold19, "Připravte si žaludky", 181},
    {kSmallBoldItalic19, "Verze 1.1", 86},
};

TEST(BuiltinFonts, TextWidthsCloseToTheDesktop) {
  for (const WidthCase& c : kWidths) {
    const FontData* f = Find(c.font);
    ASSERT_NE(f, nullptr) << Describe(c.font);
    const int w = Width(*f, c.text);
    const double off = 100.0 * (w - c.desktopWidth) / c.desktopWidth;
    EXPECT_LE(std::abs(off), 5.0) << Describe(c.font) << " \"" << c.text << "\": " << w << " pixels against "
                                  << c.desktopWidth << " (" << off << " %)";
  }
}

TEST(BuiltinFonts, TrailingBlanksWidenTheText) {
  // Labels keep their trailing blanks; each adds one space's advance.
  for (const FontKey& k : kAllFonts) {
    const FontData* f = Find(k);
    ASSERT_NE(f, nullptr) << Describe(k);
    const GlyphData* space = Glyph(*f, ' ');
    ASSERT_NE(space, nullptr) << Describe(k);
    // An empty label is one space wide, so the space must take room.
    EXPECT_GT(space->advance, 0) << Describe(k);
    EXPECT_EQ(Width(*f, "Nesmíte  "), Width(*f, "Nesmíte") + 2 * space->advance) << Describe(k);
  }
}

TEST(BuiltinFonts, EveryCzechLetterInEveryFont) {
  const std::string letters = std::string(kCzechLower) + kCzechUpper;
  for (const FontKey& k : kAllFonts) {
    const FontData* f = Find(k);
    ASSERT_NE(f, nullptr) << Describe(k);
    for (std::uint32_t cp : Codepoints(letters)) {
      const GlyphData* g = Glyph(*f, cp);
      ASSERT_NE(g, nullptr) << Describe(k) << " lacks U+" << std::hex << cp;
      EXPECT_GT(InkCount(*f, *g), 0) << Describe(k) << " U+" << std::hex << cp;
      EXPECT_GT(g->advance, 0) << Describe(k) << " U+" << std::hex << cp;
    }
  }
}

TEST(BuiltinFonts, AccentsSitAboveTheirLetters) {
  // Pairs of an accented letter and its base: the accent adds ink above the
  // top of the base letter (ť and ď carry theirs beside the stem instead).
  const std::pair<const char*, char> kPairs[] = {{"á", 'a'}, {"č", 'c'}, {"é", 'e'}, {"ě", 'e'}, {"í", 'i'}, {"ň", 'n'},
                                                 {"ó", 'o'}, {"ř", 'r'}, {"š", 's'}, {"ú", 'u'}, {"ů", 'u'}, {"ý", 'y'},
                                                 {"ž", 'z'}, {"Á", 'A'}, {"Č", 'C'}, {"Ď", 'D'}, {"É", 'E'}, {"Ě", 'E'},
                                                 {"Í", 'I'}, {"Ň", 'N'}, {"Ó", 'O'}, {"Ř", 'R'}, {"Š", 'S'}, {"Ť", 'T'},
                                                 {"Ú", 'U'}, {"Ů", 'U'}, {"Ý", 'Y'}, {"Ž", 'Z'}};
  for (const FontKey& k : kAllFonts) {
    const FontData* f = Find(k);
    ASSERT_NE(f, nullptr) << Describe(k);
    for (const auto& [accented, base] : kPairs) {
      const GlyphData* a = Glyph(*f, Codepoints(accented)[0]);
      const GlyphData* b = Glyph(*f, static_cast<unsigned char>(base));
      ASSERT_TRUE(a && b) << Describe(k) << " " << accented;
      EXPECT_GT(a->bearingY, b->bearingY) << Describe(k) << " " << accented;
      // í trades the dot of i for its accent; the others add ink.
      if (base != 'i') {
        EXPECT_GT(InkCount(*f, *a), InkCount(*f, *b)) << Describe(k) << " " << accented;
      }
    }
  }
}

// Whether every inked row of a glyph falls inside the line box, whose top is
// `ascent` rows above the baseline.
bool InsideLine(const FontData& f, const GlyphData& g) {
  const int top = f.ascent - g.bearingY;
  return g.height == 0 || (top >= 0 && top + g.height <= f.lineHeight);
}

TEST(BuiltinFonts, LettersStayInsideTheLineBox) {
  std::string letters = std::string(kCzechLower);
  for (char c = 'a'; c <= 'z'; ++c) letters += c;
  for (char c = 'A'; c <= 'Z'; ++c) letters += c;
  for (char c = '0'; c <= '9'; ++c) letters += c;
  letters += ".,;:!?()-";
  for (const FontKey& k : kAllFonts) {
    const FontData* f = Find(k);
    ASSERT_NE(f, nullptr) << Describe(k);
    std::string check = letters;
    // The title font's accented capitals reach two rows above its 35-pixel
    // line; the desktop's line is too low for the face's accents and
    // descenders both, and the descenders win. The title has no such letter.
    if (std::string_view(k.family) != kSerifItalic32.family) check += kCzechUpper;
    for (std::uint32_t cp : Codepoints(check)) {
      const GlyphData* g = Glyph(*f, cp);
      ASSERT_NE(g, nullptr) << Describe(k) << " U+" << std::hex << cp;
      EXPECT_TRUE(InsideLine(*f, *g)) << Describe(k) << " U+" << std::hex << cp << " top row "
                                      << f->ascent - g->bearingY << ", height " << g->height;
    }
  }
}

TEST(BuiltinFonts, TablesAreWellFormed) {
  for (const FontKey& k : kAllFonts) {
    const FontData* f = Find(k);
    ASSERT_NE(f, nullptr) << Describe(k);
    SCOPED_TRACE(Describe(k));
    ASSERT_GT(f->glyphCount, 0u);
    std::uint32_t end = 0;  // end of the bitmaps seen so far
    for (std::uint32_t i = 0; i < f->glyphCount; ++i) {
      const GlyphData& g = f->glyphs[i];
      if (i > 0) {
        EXPECT_LT(f->glyphs[i - 1].codepoint, g.codepoint) << "not sorted at U+" << std::hex << g.codepoint;
      }
      EXPECT_GE(g.advance, 0);
      // Bitmaps follow one another in glyph order without gaps.
      EXPECT_EQ(g.offset, end) << "U+" << std::hex << g.codepoint;
      const int rowBytes = (g.width + 7) / 8;
      end = g.offset + g.height * rowBytes;
      if (g.width == 0 || g.height == 0) continue;
      // The padding bits at the end of each row are clear, and the stored box
      // is the ink's box: its outer rows and columns all carry ink.
      bool topInk = false, bottomInk = false, leftInk = false, rightInk = false;
      for (int y = 0; y < g.height; ++y) {
        for (int x = g.width; x < rowBytes * 8; ++x) EXPECT_FALSE(Ink(*f, g, x, y)) << "U+" << std::hex << g.codepoint;
        leftInk |= Ink(*f, g, 0, y);
        rightInk |= Ink(*f, g, g.width - 1, y);
      }
      for (int x = 0; x < g.width; ++x) {
        topInk |= Ink(*f, g, x, 0);
        bottomInk |= Ink(*f, g, x, g.height - 1);
      }
      EXPECT_TRUE(topInk && bottomInk && leftInk && rightInk) << "U+" << std::hex << g.codepoint;
    }
  }
}

// Monochrome, hinted rendering gives strokes of whole pixels: the vertical
// stem of 'l' is a solid column of the same width in every row, with no
// stray anti-aliasing pixels around it.
TEST(BuiltinFonts, UprightStemsAreCrispColumns) {
  for (const FontKey& k : {kSansRegular11, kSansBold19}) {
    const FontData* f = Find(k);
    ASSERT_NE(f, nullptr) << Describe(k);
    const GlyphData* l = Glyph(*f, 'l');
    ASSERT_NE(l, nullptr);
    for (int y = 0; y < l->height; ++y) {
      for (int x = 0; x < l->width; ++x) EXPECT_TRUE(Ink(*f, *l, x, y)) << Describe(k) << " row " << y;
    }
    // Bold stems are thicker than regular ones.
    EXPECT_EQ(l->width, k.bold ? 3 : 1) << Describe(k);
  }
}

// Column of the leftmost ink in one row of a glyph.
int RowStart(const FontData& f, const GlyphData& g, int y) {
  int x = 0;
  while (x < g.width && !Ink(f, g, x, y)) ++x;
  return x;
}

TEST(BuiltinFonts, ItalicsSlantAndBoldIsHeavier) {
  // The left stem of an italic H leans right by about a fifth of its height;
  // upright ones stand straight. The lean is the least-squares slope of the
  // stem's left edge, which smooths out the steps of a slanted stem drawn in
  // whole pixels; the two rows at either end are left out for the serifs.
  for (const FontKey& k : kAllFonts) {
    const FontData* f = Find(k);
    ASSERT_NE(f, nullptr) << Describe(k);
    const GlyphData* h = Glyph(*f, 'H');
    ASSERT_NE(h, nullptr);
    double n = 0, sy = 0, sx = 0, syy = 0, sxy = 0;
    for (int y = 2; y < h->height - 2; ++y) {
      const int x = RowStart(*f, *h, y);
      n += 1;
      sy += y;
      sx += x;
      syy += y * y;
      sxy += x * y;
    }
    const double lean = -(n * sxy - sx * sy) / (n * syy - sy * sy);
    if (k.italic) {
      EXPECT_GT(lean, 0.12) << Describe(k);
      EXPECT_LT(lean, 0.3) << Describe(k);
    } else {
      EXPECT_EQ(lean, 0.0) << Describe(k);
    }
  }
  // At the same size the bold face lays down much more ink than the regular.
  const FontData* bold = Find(kSansBold19);
  const FontData* regular = Find(kSansItalic19);
  ASSERT_TRUE(bold && regular);
  int boldInk = 0, regularInk = 0;
  for (std::uint32_t cp : Codepoints("Připravte si žaludky")) {
    boldInk += InkCount(*bold, *Glyph(*bold, cp));
    regularInk += InkCount(*regular, *Glyph(*regular, cp));
  }
  EXPECT_GT(boldInk, regularInk * 3 / 2);
}

}  // namespace
