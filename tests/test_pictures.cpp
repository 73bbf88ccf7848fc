// Checks every picture of the game twice over: the BMP files committed in
// pictures/ (which the build embeds into the executable) must be exactly
// what the drawing program draws, and the drawings must keep the sizes,
// colours, key colours and places that the windows rely on: the catch zones
// are judged against the barrier in the backdrop, the welcome window shows
// its two pot frames in turn in one place, the board shows only part of some
// bitmaps, and so on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "bmp.h"
#include "drawings.h"

#ifndef PSOHONBA_SOURCE_DIR
#error "PSOHONBA_SOURCE_DIR must name the source tree, whose pictures/ folder holds the committed BMP files"
#endif

namespace {

using art::Canvas;
using art::RGB;
using Palette = std::vector<RGB>;

// Inclusive pixel rectangle.
struct Rect {
  int x0, y0, x1, y1;
  bool contains(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

// The backdrop is placed at (-16, -8): board pixel (x, y) shows its bitmap
// pixel (x + 16, y + 8). Rectangles given in board pixels go through here.
constexpr Rect board(int x0, int y0, int x1, int y1) { return {x0 + 16, y0 + 8, x1 + 16, y1 + 8}; }

std::string show(RGB c) {
  std::ostringstream out;
  out << '(' << int{c.r} << ", " << int{c.g} << ", " << int{c.b} << ')';
  return out.str();
}
std::string show(const Rect& r) {
  return "x " + std::to_string(r.x0) + ".." + std::to_string(r.x1) + ", rows " + std::to_string(r.y0) + ".." +
         std::to_string(r.y1);
}
bool among(RGB c, const Palette& p) {
  for (RGB q : p)
    if (q == c) return true;
  return false;
}
std::string stem(const char* file) {
  std::string s = file;
  return s.substr(0, s.rfind('.'));
}

// Every picture is drawn once and kept for all the checks.
// Takes the name as a plain pointer, not a std::string: a reference returned
// from a call that builds a temporary argument looks dangling to g++ 14.
const Canvas& drawn(const char* file) {
  static std::map<std::string, Canvas> cache;
  auto it = cache.find(file);
  if (it != cache.end()) return it->second;
  for (const auto& entry : art::allPictures())
    if (std::string_view(file) == entry.file) return cache.emplace(file, entry.draw()).first->second;
  ADD_FAILURE() << file << " is not in the list of pictures";
  return cache.emplace(file, Canvas(1, 1)).first->second;
}

std::optional<std::vector<std::uint8_t>> committedFile(const char* file) {
  std::ifstream f(std::string(PSOHONBA_SOURCE_DIR) + "/pictures/" + file, std::ios::binary);
  if (!f) return std::nullopt;
  return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

std::uint32_t le(const std::vector<std::uint8_t>& b, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | b[at + i];
  return v;
}

// Checks the header of a BMP file: an uncompressed, bottom-up 24-bit
// bitmap of the given size with its pixels right after the 54-byte header.
void expectBmpHeader(const std::vector<std::uint8_t>& b, int width, int height, const std::string& what) {
  SCOPED_TRACE(what);
  ASSERT_GE(b.size(), 54u);
  EXPECT_EQ(b[0], 'B');
  EXPECT_EQ(b[1], 'M');
  EXPECT_EQ(le(b, 18, 4), static_cast<std::uint32_t>(width));
  EXPECT_EQ(le(b, 22, 4), static_cast<std::uint32_t>(height));  // positive: bottom-up rows
  EXPECT_EQ(le(b, 26, 2), 1u);                                  // planes
  EXPECT_EQ(le(b, 28, 2), 24u);                                 // bits per pixel
  EXPECT_EQ(le(b, 30, 4), 0u);                                  // no compression
  EXPECT_EQ(le(b, 10, 4), 54u);
  const std::size_t rowBytes = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
  EXPECT_EQ(b.size(), 54 + rowBytes * height);
  EXPECT_EQ(le(b, 2, 4), b.size());
}

// ---------------------------------------------------------------------------
// The colours the pictures are drawn in.

constexpr RGB kWhite{255, 255, 255};
constexpr RGB kBlack{0, 0, 0};
constexpr RGB kRed{255, 0, 0};
constexpr RGB kDarkRed{128, 0, 0};
constexpr RGB kGreen{0, 128, 0};
constexpr RGB kSpringGreen{0, 255, 128};
constexpr RGB kBlue{0, 0, 255};
constexpr RGB kBlueViolet{64, 0, 255};
constexpr RGB kLightBlue{128, 128, 255};
constexpr RGB kCyan{0, 255, 255};
constexpr RGB kLightCyan{128, 255, 255};
constexpr RGB kYellow{255, 255, 0};
constexpr RGB kOrange{255, 128, 64};
constexpr RGB kBrown{128, 64, 0};
constexpr RGB kLightGrey{192, 192, 192};
constexpr RGB kGrey{128, 128, 128};
constexpr RGB kDarkTeal{0, 64, 64};
constexpr RGB kMagenta{255, 0, 255};
constexpr RGB kPink{255, 0, 128};

// The 16 colours of the VGA palette, the only ones a 16-colour icon has.
const Palette kVga16 = {{0, 0, 0},     {128, 0, 0},     {0, 128, 0},     {128, 128, 0},  {0, 0, 128}, {128, 0, 128},
                        {0, 128, 128}, {192, 192, 192}, {128, 128, 128}, {255, 0, 0},    {0, 255, 0}, {255, 255, 0},
                        {0, 0, 255},   {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};

const Palette kPot = {kWhite, kBlueViolet, kLightBlue, kBlue, kBlack, kCyan};
const Palette kRunner1 = {kWhite, kOrange, kBrown, kBlack};
const Palette kRunner2 = {kWhite, kLightGrey, kGrey, kBlack, kYellow};
const Palette kRunner3 = {kWhite, kBlack, kRed, kBrown, kMagenta};
const Palette kRunner4 = {kWhite, kBrown, kBlack, kPink};
const Palette kSign = {kWhite, kRed};

// ---------------------------------------------------------------------------
// Every picture: size, transparency, colours and where its drawing lies.

struct PictureCase {
  const char* file;
  int width, height;
  bool transparent;             // drawn with the key colour white, its bottom-left pixel
  Palette colours;              // the colours it is drawn in
  bool usesAll;                 // every one of `colours` appears (false: some of them)
  RGB ground;                   // the colour around the drawing
  std::optional<Rect> drawing;  // every pixel not of `ground` lies inside
};

const std::vector<PictureCase>& pictureCases() {
  static const std::vector<PictureCase> cases = {
      // The welcome window's pot: body about x 28..124, handles from about
      // x 19 to 135, steam up to row 10 and out to the right edge (frame 1),
      // the lid bar up to about row 6 and "haf!" ending at x 148 (frame 2).
      {"Form1_Image1.bmp", 150, 104, true, kPot, true, kWhite, Rect{16, 10, 149, 92}},
      {"Form1_Image2.bmp", 150, 104, true, kPot, true, kWhite, Rect{16, 3, 148, 92}},
      {"icon.bmp", 32, 32, false, kVga16, false, kWhite, std::nullopt},
      {"Form2_Image1.bmp", 494, 302, false,
       Palette{kSpringGreen, kLightGrey, kGrey, kBlack, kDarkTeal, kGreen, kRed, kBrown}, true, kSpringGreen,
       std::nullopt},
      {"Form2_Image21.bmp", 494, 302, false, Palette{kWhite, kOrange, kBlack, kRed, kSpringGreen}, true, kWhite,
       Rect{44, 27, 469, 301}},
      {"Form2_Image5.bmp", 27, 27, false, Palette{kLightCyan, kYellow, kBlack, kDarkRed, kLightGrey}, true, kLightCyan,
       Rect{2, 2, 23, 24}},
      {"Form2_Image2.bmp", 90, 68, true, kRunner1, true, kWhite, Rect{3, 2, 79, 60}},
      {"Form2_Image3.bmp", 100, 80, true, kRunner2, true, kWhite, Rect{6, 3, 93, 73}},
      {"Form2_Image15.bmp", 110, 65, true, kRunner3, true, kWhite, Rect{3, 3, 102, 56}},
      {"Form2_Image16.bmp", 138, 44, true, kRunner4, true, kWhite, Rect{2, 1, 133, 41}},
      {"Form2_Image12.bmp", 90, 68, true, Palette{kWhite, kOrange, kBrown, kBlack, kGrey}, true, kWhite,
       Rect{1, 1, 87, 64}},
      {"Form2_Image14.bmp", 100, 80, true, Palette{kWhite, kLightGrey, kGrey, kBlack, kYellow, kBrown}, true, kWhite,
       Rect{0, 3, 93, 73}},
      // The cage's bars hide the lane 3 dog's red marks.
      {"Form2_Image18.bmp", 110, 65, true, Palette{kWhite, kBlack, kBrown, kMagenta}, true, kWhite,
       Rect{1, 0, 105, 64}},
      {"Form2_Image19.bmp", 79, 58, true, Palette{kWhite, kBrown, kBlue, kBlack}, true, kWhite, Rect{2, 2, 74, 53}},
      // Escape signs: nothing lies outside their red frames.
      {"Form2_Image4.bmp", 114, 34, true, kSign, true, kWhite, Rect{3, 4, 109, 30}},
      {"Form2_Image13.bmp", 107, 26, true, kSign, true, kWhite, Rect{3, 2, 105, 23}},
      {"Form2_Image17.bmp", 87, 26, true, kSign, true, kWhite, Rect{1, 2, 85, 24}},
      {"Form2_Image20.bmp", 89, 31, true, kSign, true, kWhite, Rect{3, 3, 84, 25}},
  };
  return cases;
}

// Failure messages name the picture rather than dump the case's bytes.
void PrintTo(const PictureCase& tc, std::ostream* os) { *os << tc.file; }

TEST(PictureList, TableCoversEveryPictureOnce) {
  std::set<std::string> listed, checked;
  for (const auto& entry : art::allPictures()) EXPECT_TRUE(listed.insert(entry.file).second) << entry.file;
  for (const auto& tc : pictureCases()) EXPECT_TRUE(checked.insert(tc.file).second) << tc.file;
  EXPECT_EQ(listed.size(), 18u);
  EXPECT_EQ(listed, checked);
}

// The build takes every BMP file of pictures/: the folder holds exactly the
// files of the drawing program's list, so that the list is the one place
// that names the pictures.
TEST(PictureList, FolderHoldsExactlyTheListedFiles) {
  std::set<std::string> listed, present;
  for (const auto& entry : art::allPictures()) listed.insert(entry.file);
  for (const auto& f : std::filesystem::directory_iterator(std::string(PSOHONBA_SOURCE_DIR) + "/pictures"))
    if (f.path().extension() == ".bmp") present.insert(f.path().filename().string());
  EXPECT_EQ(present, listed);
}

// The tools' one BMP reader and writer: a file read back as written, rows
// stored bottom-up or top-down, and a malformed file refused.
TEST(BmpFiles, ReadWhatIsWrittenAndRefuseMalformedFiles) {
  bmp::Image img(3, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) {
      std::uint8_t* p = &img.rgb[(y * 3 + x) * 3];
      p[0] = static_cast<std::uint8_t>(x);
      p[1] = static_cast<std::uint8_t>(y);
      p[2] = 7;
    }
  const std::vector<std::uint8_t> good = bmp::write(img);
  expectBmpHeader(good, 3, 2, "written");
  const bmp::Image back = bmp::read(good.data(), good.size());
  EXPECT_EQ(back.width, 3);
  EXPECT_EQ(back.height, 2);
  EXPECT_EQ(back.rgb, img.rgb);
  EXPECT_EQ(back.pixel(2, 1), 0x020107u);
  // The same rows stored top-down, as a negative height says.
  std::vector<std::uint8_t> topDown = good;
  const std::size_t row = 12;
  std::copy(good.begin() + 54, good.begin() + 54 + row, topDown.begin() + 54 + row);
  std::copy(good.begin() + 54 + row, good.begin() + 54 + 2 * row, topDown.begin() + 54);
  topDown[22] = 0xfe, topDown[23] = topDown[24] = topDown[25] = 0xff;
  EXPECT_EQ(bmp::read(topDown.data(), topDown.size()).rgb, img.rgb);
  struct Case {
    const char* name;
    void (*spoil)(std::vector<std::uint8_t>&);
  } cases[] = {
      {"truncated", [](auto& v) { v.resize(v.size() - 1); }},
      {"not a BMP", [](auto& v) { v[0] = 'X'; }},
      {"8 bits per pixel", [](auto& v) { v[28] = 8; }},
      {"compressed", [](auto& v) { v[30] = 1; }},
      {"header only", [](auto& v) { v.resize(20); }},
      {"huge size", [](auto& v) { v[21] = 0x7f; }},
      {"zero width", [](auto& v) { v[18] = 0; }},
      {"pixels past the end", [](auto& v) { v[10] = 60; }},
  };
  for (const auto& c : cases) {
    auto bytes = good;
    c.spoil(bytes);
    EXPECT_THROW(bmp::read(bytes.data(), bytes.size()), std::runtime_error) << c.name;
  }
  EXPECT_THROW(bmp::readFile(std::string(PSOHONBA_SOURCE_DIR) + "/pictures/none.bmp"), std::runtime_error);
}

class PictureTest : public testing::TestWithParam<PictureCase> {};

TEST_P(PictureTest, CommittedFileIsWhatTheDrawingProgramDraws) {
  const PictureCase& tc = GetParam();
  const auto file = committedFile(tc.file);
  ASSERT_TRUE(file.has_value()) << "pictures/" << tc.file << " is missing; run the drawing program";
  const auto bytes = drawn(tc.file).toBmp();
  EXPECT_EQ(file->size(), bytes.size());
  EXPECT_TRUE(*file == bytes) << "pictures/" << tc.file << " differs from what the drawing program draws";
}

TEST_P(PictureTest, Is24BitOfItsExactSize) {
  const PictureCase& tc = GetParam();
  const Canvas& c = drawn(tc.file);
  EXPECT_EQ(c.width(), tc.width);
  EXPECT_EQ(c.height(), tc.height);
  expectBmpHeader(c.toBmp(), tc.width, tc.height, "drawn");
  if (const auto file = committedFile(tc.file)) expectBmpHeader(*file, tc.width, tc.height, "committed");
}

// The transparent pictures, and those with a drawing on a ground, have the
// checks below; the others fill their whole bitmap.
class TransparentPictureTest : public testing::TestWithParam<PictureCase> {};
class DrawnPictureTest : public testing::TestWithParam<PictureCase> {};

TEST_P(TransparentPictureTest, KeyColourIsWhiteAtBottomLeft) {
  const PictureCase& tc = GetParam();
  const Canvas& c = drawn(tc.file);
  EXPECT_EQ(c.get(0, c.height() - 1), kWhite) << show(c.get(0, c.height() - 1));
}

TEST_P(PictureTest, UsesOnlyItsColours) {
  const PictureCase& tc = GetParam();
  const Canvas& c = drawn(tc.file);
  std::set<std::uint32_t> seen;
  int stray = 0;
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x) {
      const RGB p = c.get(x, y);
      seen.insert(static_cast<std::uint32_t>(p.r) << 16 | p.g << 8 | p.b);
      if (!among(p, tc.colours) && stray++ < 5)
        ADD_FAILURE() << "colour " << show(p) << " at " << x << ", " << y << " is not one of this picture's";
    }
  EXPECT_EQ(stray, 0) << "pixels of other colours";
  EXPECT_LE(seen.size(), tc.colours.size());
  if (tc.usesAll) {
    for (RGB want : tc.colours)
      EXPECT_TRUE(seen.count(static_cast<std::uint32_t>(want.r) << 16 | want.g << 8 | want.b))
          << "never uses " << show(want);
  }
}

TEST_P(DrawnPictureTest, DrawingLiesWithinItsBounds) {
  const PictureCase& tc = GetParam();
  const Canvas& c = drawn(tc.file);
  Rect box{c.width(), c.height(), -1, -1};
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x)
      if (c.get(x, y) != tc.ground)
        box = {std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x), std::max(box.y1, y)};
  ASSERT_GE(box.x1, 0) << "nothing is drawn";
  EXPECT_TRUE(tc.drawing->contains(box.x0, box.y0) && tc.drawing->contains(box.x1, box.y1))
      << "drawing at " << show(box) << ", allowed " << show(*tc.drawing);
}

std::vector<PictureCase> casesWhere(bool (*keep)(const PictureCase&)) {
  std::vector<PictureCase> out;
  for (const PictureCase& tc : pictureCases())
    if (keep(tc)) out.push_back(tc);
  return out;
}

std::string caseName(const testing::TestParamInfo<PictureCase>& info) { return stem(info.param.file); }

INSTANTIATE_TEST_SUITE_P(All, PictureTest, testing::ValuesIn(pictureCases()), caseName);
INSTANTIATE_TEST_SUITE_P(All, TransparentPictureTest,
                         testing::ValuesIn(casesWhere([](const PictureCase& tc) { return tc.transparent; })), caseName);
INSTANTIATE_TEST_SUITE_P(All, DrawnPictureTest,
                         testing::ValuesIn(casesWhere([](const PictureCase& tc) { return tc.drawing.has_value(); })),
                         caseName);

// ---------------------------------------------------------------------------
// Where things are: regions of the pictures and what colours they hold.

enum class Rule {
  kAll,     // every pixel of the region has one of the colours
  kSome,    // at least one pixel of the region has one of the colours
  kNone,    // no pixel of the region has any of the colours
  kWithin,  // there are pixels of the colours in `scope`, all inside the region
  kBoxIs,   // the pixels of the colours in `scope` span exactly the region
};

struct RegionCase {
  const char* file;
  std::string what;  // names the test
  Rule rule;
  Palette colours;
  Rect region;
  std::optional<Rect> scope = std::nullopt;  // kWithin, kBoxIs: the pixels looked at (default all)
};

// An escape sign's red frame, `t` pixels thick inwards from `r`, with its
// red lettering somewhere inside.
void addSignFrame(std::vector<RegionCase>& v, const char* file, Rect r, int t) {
  v.push_back({file, "frame_top", Rule::kAll, {kRed}, {r.x0, r.y0, r.x1, r.y0 + t - 1}});
  v.push_back({file, "frame_bottom", Rule::kAll, {kRed}, {r.x0, r.y1 - t + 1, r.x1, r.y1}});
  v.push_back({file, "frame_left", Rule::kAll, {kRed}, {r.x0, r.y0, r.x0 + t - 1, r.y1}});
  v.push_back({file, "frame_right", Rule::kAll, {kRed}, {r.x1 - t + 1, r.y0, r.x1, r.y1}});
  v.push_back({file, "lettering_inside", Rule::kSome, {kRed}, {r.x0 + t, r.y0 + t, r.x1 - t, r.y1 - t}});
  // A thicker frame would make the whole inner rim red on that side.
  const Rect in{r.x0 + t, r.y0 + t, r.x1 - t, r.y1 - t};
  v.push_back({file, "frame_not_thicker_at_top", Rule::kSome, {kWhite}, {in.x0, in.y0, in.x1, in.y0}});
  v.push_back({file, "frame_not_thicker_at_bottom", Rule::kSome, {kWhite}, {in.x0, in.y1, in.x1, in.y1}});
  v.push_back({file, "frame_not_thicker_at_left", Rule::kSome, {kWhite}, {in.x0, in.y0, in.x0, in.y1}});
  v.push_back({file, "frame_not_thicker_at_right", Rule::kSome, {kWhite}, {in.x1, in.y0, in.x1, in.y1}});
}

const std::vector<RegionCase>& regionCases() {
  static const std::vector<RegionCase> cases = [] {
    const char* pot1 = "Form1_Image1.bmp";
    const char* pot2 = "Form1_Image2.bmp";
    const char* back = "Form2_Image1.bmp";
    const char* end = "Form2_Image21.bmp";
    const char* tally = "Form2_Image5.bmp";
    const char* cage = "Form2_Image18.bmp";
    std::vector<RegionCase> v = {
        // Both pot frames: the lower pot with its handles and bubbles.
        {pot1, "body", Rule::kAll, {kBlueViolet, kCyan}, {36, 58, 116, 84}},
        {pot2, "body", Rule::kAll, {kBlueViolet, kCyan}, {36, 58, 116, 84}},
        {pot1, "left_handle", Rule::kWithin, {kLightBlue}, {17, 53, 27, 77}, Rect{0, 48, 27, 103}},
        {pot2, "left_handle", Rule::kWithin, {kLightBlue}, {17, 53, 27, 77}, Rect{0, 48, 27, 103}},
        {pot1, "right_handle", Rule::kWithin, {kLightBlue}, {125, 53, 137, 77}, Rect{125, 48, 149, 103}},
        {pot2, "right_handle", Rule::kWithin, {kLightBlue}, {125, 53, 137, 77}, Rect{125, 48, 149, 103}},
        {pot1, "bubbles_lower_right", Rule::kWithin, {kCyan}, {76, 58, 124, 89}},
        {pot2, "bubbles_lower_right", Rule::kWithin, {kCyan}, {76, 58, 124, 89}},
        // Closed lid: black seam in rows 46 and 47, knob, steam.
        {pot1, "lid_seam", Rule::kAll, {kBlack}, {28, 46, 124, 47}},
        {pot1, "lid", Rule::kAll, {kBlueViolet, kLightBlue}, {50, 40, 100, 45}},
        {pot1, "knob", Rule::kBoxIs, {kBlue}, {65, 24, 92, 36}},
        {pot1, "steam_not_above_row_10", Rule::kNone, {kBlack}, {0, 0, 149, 9}},
        {pot1, "steam_up_to_row_10", Rule::kSome, {kBlack}, {0, 10, 149, 10}},
        {pot1, "steam_out_to_right_edge", Rule::kSome, {kBlack}, {149, 0, 149, 45}},
        // Open lid: knob over the bar's left half, steam just above the pot,
        // "haf!" at the upper right with its "!" beyond column 144.
        {pot2, "knob", Rule::kBoxIs, {kBlue}, {55, 9, 75, 24}},
        {pot2, "no_lid_seam", Rule::kNone, {kBlack}, {0, 46, 149, 57}},
        {pot2, "steam_just_above_pot", Rule::kWithin, {kBlack}, {28, 20, 124, 45}, Rect{0, 0, 122, 57}},
        {pot2, "lettering", Rule::kBoxIs, {kBlack}, {126, 19, 148, 27}, Rect{123, 0, 149, 57}},
        {pot2, "lettering_seen_on_screen", Rule::kSome, {kBlack}, {126, 19, 144, 27}},
        {pot2, "exclamation_beyond_column_144", Rule::kSome, {kBlack}, {145, 19, 148, 27}},

        // Backdrop. The path's edges where the scene begins and ends.
        {back, "field_above_path_at_x0", Rule::kAll, {kSpringGreen}, board(0, 0, 0, 199)},
        {back, "path_top_edge_at_x0", Rule::kAll, {kBlack}, board(0, 200, 0, 202)},
        {back, "path_at_x0", Rule::kAll, {kLightGrey}, board(0, 203, 0, 246)},
        {back, "path_bottom_edge_at_x0", Rule::kAll, {kBlack}, board(0, 247, 0, 249)},
        {back, "field_below_path_at_x0", Rule::kAll, {kSpringGreen}, board(0, 250, 0, 293)},
        {back, "field_above_path_at_x477", Rule::kAll, {kSpringGreen}, board(477, 0, 477, 229)},
        {back, "path_top_edge_at_x477", Rule::kAll, {kBlack}, board(477, 230, 477, 232)},
        {back, "path_at_x477", Rule::kAll, {kLightGrey}, board(477, 233, 477, 285)},
        {back, "path_bottom_edge_at_x477", Rule::kAll, {kBlack}, board(477, 286, 477, 288)},
        {back, "field_below_path_at_x477", Rule::kAll, {kSpringGreen}, board(477, 289, 477, 293)},
        // The barrier, band by band; the bin (x 5..64) and the path (from
        // row 200 down) are left out of the rows looked at.
        {back, "barrier_at_top_edge", Rule::kWithin, {kBlack}, board(221, 0, 237, 0), board(0, 0, 477, 0)},
        {back, "barrier_in_lane1", Rule::kWithin, {kBlack}, board(164, 8, 234, 80), board(70, 8, 477, 80)},
        {back, "barrier_in_lane2", Rule::kWithin, {kBlack}, board(164, 72, 205, 152), board(70, 72, 477, 152)},
        {back, "barrier_in_lane3", Rule::kWithin, {kBlack}, board(169, 160, 245, 196), board(70, 160, 477, 196)},
        // Bin, tree and foliage.
        {back, "bin_red_top", Rule::kWithin, {kRed}, board(5, 136, 64, 153)},
        {back, "bin_grey_body", Rule::kWithin, {kGrey}, board(5, 134, 64, 205)},
        {back, "bin_outline", Rule::kSome, {kBlack}, board(5, 134, 64, 205)},
        {back, "tree_crown", Rule::kWithin, {kDarkTeal}, board(312, 53, 464, 136)},
        {back, "tree_trunk", Rule::kWithin, {kBrown}, board(383, 53, 387, 230)},
        {back, "trunk_reaches_path", Rule::kSome, {kBrown}, board(383, 224, 387, 230)},
        {back, "foliage_left_and_middle", Rule::kWithin, {kGreen}, board(21, 17, 285, 200), board(0, 0, 300, 293)},
        {back, "crown_and_small_cloud", Rule::kWithin, {kGreen}, board(312, 53, 464, 192), board(301, 0, 477, 293)},

        // End picture: head, eyes, drool and the words at the upper right.
        {end, "head", Rule::kWithin, {kOrange}, {44, 27, 385, 301}},
        {end, "face_runs_to_bottom_edge", Rule::kSome, {kOrange}, {44, 301, 385, 301}},
        {end, "left_eye_white", Rule::kSome, {kWhite}, {106, 84, 188, 201}},
        {end, "right_eye_white", Rule::kSome, {kWhite}, {263, 84, 364, 201}},
        {end, "left_pupil", Rule::kAll, {kBlack}, {146, 141, 148, 143}},
        {end, "right_pupil", Rule::kAll, {kBlack}, {312, 141, 314, 143}},
        {end, "left_eye_veins", Rule::kSome, {kRed}, {106, 84, 188, 201}},
        {end, "right_eye_veins", Rule::kSome, {kRed}, {263, 84, 364, 201}},
        {end, "drool", Rule::kSome, {kSpringGreen}, {44, 202, 385, 301}},
        {end, "words", Rule::kWithin, {kBlack}, {392, 66, 469, 95}, Rect{386, 0, 493, 301}},

        // Tally icon: the last 2 columns and rows are cut off by its box and
        // hold only the light cyan ground; the dark red mark is left of centre.
        {tally, "last_two_columns", Rule::kAll, {kLightCyan}, {25, 0, 26, 26}},
        {tally, "last_two_rows", Rule::kAll, {kLightCyan}, {0, 25, 26, 26}},
        {tally, "dark_red_mark_left_of_centre", Rule::kWithin, {kDarkRed}, {2, 2, 13, 24}},

        // Catch markers' additions.
        {"Form2_Image12.bmp", "net", Rule::kSome, {kGrey}, {1, 1, 87, 64}},
        {"Form2_Image14.bmp", "muzzle_reaches_left_edge", Rule::kSome, {kBlack}, {0, 3, 0, 73}},
        {"Form2_Image14.bmp", "leg_bands", Rule::kSome, {kBrown}, {0, 3, 93, 73}},
        {"Form2_Image19.bmp", "blue_bands", Rule::kSome, {kBlue}, {2, 2, 74, 53}},

        // Catch3's cage: frame 6 thick left, right and top, 5 at the bottom;
        // the box cuts the picture after column 104, inside the right side.
        {cage, "cage_left", Rule::kAll, {kBlack}, {1, 0, 6, 64}},
        {cage, "cage_right", Rule::kAll, {kBlack}, {100, 0, 105, 64}},
        {cage, "cage_top", Rule::kAll, {kBlack}, {1, 0, 105, 5}},
        {cage, "cage_bottom", Rule::kAll, {kBlack}, {1, 60, 105, 64}},
        {cage, "nothing_left_of_cage", Rule::kAll, {kWhite}, {0, 0, 0, 64}},
        {cage, "nothing_right_of_cage", Rule::kAll, {kWhite}, {106, 0, 109, 64}},
        {cage, "left_side_not_thicker", Rule::kSome, {kWhite, kBrown, kMagenta}, {7, 6, 7, 59}},
        {cage, "top_not_thicker", Rule::kSome, {kWhite, kBrown, kMagenta}, {7, 6, 99, 6}},
        {cage, "bottom_not_thicker", Rule::kSome, {kWhite, kBrown, kMagenta}, {7, 59, 99, 59}},
        {cage, "right_side_not_thicker", Rule::kSome, {kWhite, kBrown, kMagenta}, {99, 6, 99, 59}},
    };
    for (int bar : {17, 30, 43, 55, 66, 79, 91})
      v.push_back({cage, "cage_bar_at_column_" + std::to_string(bar), Rule::kAll, {kBlack}, {bar, 6, bar + 2, 59}});
    addSignFrame(v, "Form2_Image4.bmp", {3, 4, 109, 30}, 4);
    addSignFrame(v, "Form2_Image13.bmp", {3, 2, 105, 23}, 3);
    addSignFrame(v, "Form2_Image17.bmp", {1, 2, 85, 24}, 3);
    addSignFrame(v, "Form2_Image20.bmp", {3, 3, 84, 25}, 3);
    return v;
  }();
  return cases;
}

void PrintTo(const RegionCase& rc, std::ostream* os) { *os << rc.file << " " << rc.what; }

class RegionTest : public testing::TestWithParam<RegionCase> {};

TEST_P(RegionTest, HoldsItsColours) {
  const RegionCase& rc = GetParam();
  const Canvas& c = drawn(rc.file);
  const Rect& r = rc.region;
  ASSERT_TRUE(c.inside(r.x0, r.y0) && c.inside(r.x1, r.y1)) << show(r) << " is not inside the picture";
  int matching = 0, cells = 0;
  std::optional<std::pair<int, int>> firstMiss;
  for (int y = r.y0; y <= r.y1; ++y)
    for (int x = r.x0; x <= r.x1; ++x) {
      ++cells;
      if (among(c.get(x, y), rc.colours))
        ++matching;
      else if (!firstMiss)
        firstMiss = {x, y};
    }
  switch (rc.rule) {
    case Rule::kAll:
      EXPECT_EQ(matching, cells) << "in " << show(r) << ", first other pixel at " << firstMiss->first << ", "
                                 << firstMiss->second << ": " << show(c.get(firstMiss->first, firstMiss->second));
      break;
    case Rule::kSome:
      EXPECT_GT(matching, 0) << "nothing of the colours in " << show(r);
      break;
    case Rule::kNone:
      EXPECT_EQ(matching, 0) << "pixels of the colours in " << show(r);
      break;
    case Rule::kWithin:
    case Rule::kBoxIs: {
      const Rect scope = rc.scope.value_or(Rect{0, 0, c.width() - 1, c.height() - 1});
      Rect box{c.width(), c.height(), -1, -1};
      for (int y = scope.y0; y <= scope.y1; ++y)
        for (int x = scope.x0; x <= scope.x1; ++x)
          if (among(c.get(x, y), rc.colours))
            box = {std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x), std::max(box.y1, y)};
      ASSERT_GE(box.x1, 0) << "nothing of the colours in " << show(scope);
      if (rc.rule == Rule::kWithin)
        EXPECT_TRUE(r.contains(box.x0, box.y0) && r.contains(box.x1, box.y1))
            << "the colours span " << show(box) << ", allowed " << show(r);
      else
        EXPECT_TRUE(box.x0 == r.x0 && box.y0 == r.y0 && box.x1 == r.x1 && box.y1 == r.y1)
            << "the colours span " << show(box) << ", expected " << show(r);
      break;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(All, RegionTest, testing::ValuesIn(regionCases()),
                         [](const testing::TestParamInfo<RegionCase>& info) {
                           return stem(info.param.file) + "_" + info.param.what;
                         });

// ---------------------------------------------------------------------------
// Catch markers 1 to 3 are their runners' pictures with additions drawn
// over them: every pixel is the runner's own or one of the additions.

struct CatchCase {
  const char* catchFile;
  const char* runnerFile;
  Palette additions;
};

void PrintTo(const CatchCase& cc, std::ostream* os) { *os << cc.catchFile << " over " << cc.runnerFile; }

class CatchMarkerTest : public testing::TestWithParam<CatchCase> {};

TEST_P(CatchMarkerTest, IsItsRunnerWithAdditionsOnly) {
  const CatchCase& cc = GetParam();
  const Canvas& caught = drawn(cc.catchFile);
  const Canvas& runner = drawn(cc.runnerFile);
  ASSERT_EQ(caught.width(), runner.width());
  ASSERT_EQ(caught.height(), runner.height());
  int changed = 0, runnerKept = 0;
  for (int y = 0; y < runner.height(); ++y)
    for (int x = 0; x < runner.width(); ++x) {
      const RGB was = runner.get(x, y), now = caught.get(x, y);
      if (was == now) {
        if (was != kWhite) ++runnerKept;
        continue;
      }
      ++changed;
      if (!among(now, cc.additions) && changed < 5)
        ADD_FAILURE() << "at " << x << ", " << y << " the runner's " << show(was) << " became " << show(now);
    }
  EXPECT_GT(changed, 0) << "nothing was added to the runner";
  EXPECT_GT(runnerKept, 0) << "nothing of the runner is left";
}

INSTANTIATE_TEST_SUITE_P(All, CatchMarkerTest,
                         testing::Values(CatchCase{"Form2_Image12.bmp", "Form2_Image2.bmp", {kGrey}},
                                         CatchCase{
                                             "Form2_Image14.bmp", "Form2_Image3.bmp", {kBlack, kLightGrey, kBrown}},
                                         CatchCase{"Form2_Image18.bmp", "Form2_Image15.bmp", {kBlack}}),
                         [](const testing::TestParamInfo<CatchCase>& info) { return stem(info.param.catchFile); });

// The bars of Catch3's cage lie over the lane 3 dog's red marks.
TEST(CatchMarker, CageBarsCoverTheRedMarks) {
  const Canvas& runner = drawn("Form2_Image15.bmp");
  const Canvas& caught = drawn("Form2_Image18.bmp");
  int red = 0;
  for (int y = 0; y < runner.height(); ++y)
    for (int x = 0; x < runner.width(); ++x)
      if (runner.get(x, y) == kRed) {
        ++red;
        EXPECT_EQ(caught.get(x, y), kBlack) << "red mark at " << x << ", " << y << " is not under a bar";
      }
  EXPECT_GT(red, 0) << "the lane 3 dog has no red marks";
}

// ---------------------------------------------------------------------------
// The pot animation.

// The welcome window shows the two frames in turn in one place: the lower
// pot must stand still, only what lies above it changes.
TEST(PotFrames, ShareTheLowerPotAndDifferAboveIt) {
  const Canvas& closed = drawn("Form1_Image1.bmp");
  const Canvas& open = drawn("Form1_Image2.bmp");
  ASSERT_EQ(closed.height(), open.height());
  ASSERT_EQ(closed.width(), open.width());
  int differAbove = 0;
  for (int y = 0; y < closed.height(); ++y)
    for (int x = 0; x < closed.width(); ++x) {
      if (y >= 58)
        EXPECT_EQ(closed.get(x, y), open.get(x, y)) << "at " << x << ", " << y;
      else if (closed.get(x, y) != open.get(x, y))
        ++differAbove;
    }
  EXPECT_GT(differAbove, 0);
}

// In the second frame the lid hangs as a bar from about (22, 41) up to
// about (121, 6): every point of that line is lid (or its knob).
TEST(PotFrames, LiftedLidIsABarFromLeftRimToUpperRight) {
  const Canvas& open = drawn("Form1_Image2.bmp");
  for (int x = 24; x <= 119; ++x) {
    const int y = static_cast<int>(std::lround(41.0 - 35.0 * (x - 22) / 99.0));
    EXPECT_TRUE(among(open.get(x, y), {kBlueViolet, kLightBlue, kBlue}))
        << "at " << x << ", " << y << ": " << show(open.get(x, y));
  }
}

// The welcome window shows the pot's columns 0 to 144: the bark's "!" lies
// wholly beyond, and the "f" runs across the cut, losing its right edge.
TEST(PotFrames, BarkIsCutByTheWindowInsideTheF) {
  const Canvas& open = drawn("Form1_Image2.bmp");
  bool crosses = false;
  for (int y = 19; y <= 27; ++y) crosses = crosses || (open.get(144, y) == kBlack && open.get(145, y) == kBlack);
  EXPECT_TRUE(crosses) << "no letter stroke runs from column 144 into column 145";
  // The "!" stands apart from the "f": a blank column inside 145..148.
  bool gap = false;
  for (int x = 145; x <= 147; ++x) {
    bool blank = true;
    for (int y = 19; y <= 27; ++y) blank = blank && open.get(x, y) != kBlack;
    gap = gap || blank;
  }
  EXPECT_TRUE(gap) << "the \"!\" does not stand apart beyond column 144";
}

// The open pot lets out fewer flecks of steam than the closed lid.
TEST(PotFrames, OpenPotHasFewerFlecks) {
  auto flecks = [](const Canvas& c, Rect leaveOut) {
    int n = 0;
    for (int y = 0; y < 46; ++y)
      for (int x = 0; x < c.width(); ++x)
        if (c.get(x, y) == kBlack && !leaveOut.contains(x, y)) ++n;
    return n;
  };
  const int closed = flecks(drawn("Form1_Image1.bmp"), Rect{-1, -1, -1, -1});
  const int open = flecks(drawn("Form1_Image2.bmp"), Rect{126, 19, 148, 27});  // the lettering
  EXPECT_GT(open, 0);
  EXPECT_LT(open, closed);
}

}  // namespace
