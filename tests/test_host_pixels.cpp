// What the desktop host does to the layer's pixels on their way to a window
// and to the pointer on its way back, and how it chooses its scale: all
// without X, on small buffers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "hosts/common/pixels.h"
#include "hosts/common/scale.h"

namespace {

// A layer buffer whose pixel (x, y) has a colour of its own.
ui::PixelBuffer pattern(int w, int h) {
  ui::PixelBuffer b;
  b.resize(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.row(y)[x] = 0x010000u * (x + 1) + 0x000100u * (y + 1) + 0x40u;
  return b;
}

constexpr std::uint32_t kUntouched = 0xdeadbeef;

struct Image {
  int w, h;
  std::vector<std::uint32_t> px;
  Image(int w_, int h_) : w(w_), h(h_), px(static_cast<std::size_t>(w_) * h_, kUntouched) {}
  std::uint8_t* data() { return reinterpret_cast<std::uint8_t*>(px.data()); }
  std::uint32_t at(int x, int y) const { return px[static_cast<std::size_t>(y) * w + x]; }
};

TEST(HostEnlarge, EveryLayerPixelBecomesABlockOfItsColourInsideTheRectOnly) {
  const ui::PixelBuffer small = pattern(6, 5), wide = pattern(21, 3);
  const host::PixelConverter same{host::PixelFormat{}};
  const ui::Color ground{7, 7, 7};
  struct Case {
    const char* name;
    const ui::PixelBuffer& src;
    int scale;
    ui::Rect rect;       // layer
    int imageW, imageH;  // device
  } cases[] = {
      {"scale 1, inner rectangle", small, 1, {1, 1, 3, 2}, 6, 5},
      {"scale 2, inner rectangle", small, 2, {1, 1, 3, 2}, 12, 10},
      {"scale 3, inner rectangle", small, 3, {2, 0, 2, 4}, 18, 15},
      {"scale 2, at the window's right and bottom edges", small, 2, {4, 3, 2, 2}, 12, 10},
      {"scale 3, the window larger than the buffer: ground beyond it", small, 3, {4, 3, 3, 3}, 20, 17},
      {"scale 2, the window smaller than the buffer: cut", small, 2, {2, 2, 4, 3}, 9, 7},
      {"scale 4, a whole buffer", small, 4, {0, 0, 6, 5}, 24, 20},
      // Rows long enough for the four-pixel steps, at every offset.
      {"scale 2, a long row", wide, 2, {0, 0, 21, 3}, 42, 6},
      {"scale 3, a long row", wide, 3, {0, 0, 21, 3}, 63, 9},
      {"scale 2, a long row from an odd place", wide, 2, {3, 1, 15, 1}, 42, 6},
      {"scale 3, a long row from an odd place, cut on the right", wide, 3, {5, 1, 16, 2}, 58, 9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ui::PixelBuffer& src = c.src;
    Image img(c.imageW, c.imageH);
    host::enlarge(src, c.rect, c.scale, same, ground, img.data(), img.w * 4, img.w, img.h);
    for (int y = 0; y < img.h; ++y)
      for (int x = 0; x < img.w; ++x) {
        const int lx = x / c.scale, ly = y / c.scale;
        const bool inRect = c.rect.contains(lx, ly);
        std::uint32_t want = kUntouched;
        if (inRect) want = lx < src.width() && ly < src.height() ? src.pixel(lx, ly) : ground.pixel();
        ASSERT_EQ(img.at(x, y), want) << "device pixel " << x << "," << y;
      }
  }
}

// A pixel of an image as the program reads it: a 16-bit or 32-bit value.
std::uint32_t valueAt(const std::uint8_t* p, int bitsPerPixel) {
  if (bitsPerPixel == 16) {
    std::uint16_t v = 0;
    std::memcpy(&v, p, sizeof v);
    return v;
  }
  std::uint32_t v = 0;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// A pixel of an image as an X server reads it: its bytes in the order the
// image's header names, whatever the machine.
std::uint32_t bytesAt(const std::uint8_t* p, int bitsPerPixel, host::ByteOrder order) {
  const int n = bitsPerPixel / 8;
  std::uint32_t v = 0;
  for (int k = 0; k < n; ++k) {
    const int byte = order == host::ByteOrder::MsbFirst ? k : n - 1 - k;
    v = (v << 8) | p[byte];
  }
  return v;
}

TEST(HostEnlarge, ConvertsIntoTheScreensFormat) {
  struct Case {
    const char* name;
    host::PixelFormat format;
    std::uint32_t in, out;
  } cases[] = {
      {"24-bit", {32, 0xff0000, 0x00ff00, 0x0000ff}, 0x12ab7f, 0x12ab7f},
      {"24-bit, blue first", {32, 0x0000ff, 0x00ff00, 0xff0000}, 0x12ab7f, 0x7fab12},
      {"30-bit: white stays white", {32, 0x3ff00000, 0x000ffc00, 0x000003ff}, 0xffffff, 0x3fffffff},
      {"30-bit: each 8-bit value repeats its top bits",
       {32, 0x3ff00000, 0x000ffc00, 0x000003ff},
       0x80c001,
       (0x202u << 20) | (0x303u << 10) | 0x004u},
      {"16-bit 5-6-5 keeps the top bits", {16, 0xf800, 0x07e0, 0x001f}, 0xffffff, 0xffff},
      {"16-bit 5-6-5 money green", {16, 0xf800, 0x07e0, 0x001f}, 0xc0dcc0, (24u << 11) | (55u << 5) | 24u},
      {"15-bit", {16, 0x7c00, 0x03e0, 0x001f}, 0xff0000, 0x7c00},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.format.supported());
    const host::PixelConverter convert(c.format);
    EXPECT_EQ(convert(c.in), c.out);
    // The same through an enlargement of one pixel by 2.
    ui::PixelBuffer one;
    one.resize(1, 1);
    one.row(0)[0] = c.in;
    std::vector<std::uint8_t> img(2 * 2 * 4, 0);
    host::enlarge(one, {0, 0, 1, 1}, 2, convert, ui::clBlack, img.data(), 8, 2, 2);
    for (int i = 0; i < 4; ++i) {
      const std::uint8_t* p = img.data() + (i / 2) * 8 + (i % 2) * (c.format.bitsPerPixel / 8);
      EXPECT_EQ(valueAt(p, c.format.bitsPerPixel), c.out) << "device pixel " << i % 2 << "," << i / 2;
      // Its bytes in the order the host tells the X server its images have.
      EXPECT_EQ(bytesAt(p, c.format.bitsPerPixel, host::kImageByteOrder), c.out)
          << "device pixel " << i % 2 << "," << i / 2 << " read in the image's declared byte order";
    }
  }
}

TEST(HostEnlarge, FormatsThatCannotShowTheGameAreRefused) {
  const host::PixelFormat formats[] = {
      {8, 0xe0, 0x1c, 0x03},               // 8 bits a pixel
      {0, 0, 0, 0},                        // a palette (no masks)
      {32, 0xff0000, 0xff0000, 0x0000ff},  // overlapping channels
      {32, 0xf0f000, 0x000f00, 0x0000ff},  // a channel in two pieces
      {16, 0xf80000, 0x07e0, 0x001f},      // a channel outside 16 bits
  };
  for (const auto& f : formats) EXPECT_FALSE(f.supported()) << f.redMask;
}

TEST(HostPointer, ADevicePixelReachesTheLayerPixelItShows) {
  struct Case {
    int device, scale, layer;
  } cases[] = {
      // The four corners of the block of layer pixel (5, 5) at scale 2 and
      // 3, on each axis: its first and last device pixel.
      {10, 2, 5},
      {11, 2, 5},
      {15, 3, 5},
      {17, 3, 5},
      // The last device pixel of the board's client area (480 × 364).
      {959, 2, 479},
      {727, 2, 363},
      {1439, 3, 479},
      // Left of and above the window (a captured drag): rounded down.
      {-1, 2, -1},
      {-2, 2, -1},
      {-3, 2, -2},
      {-1, 1, -1},
      {0, 3, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(host::toLayer(c.device, c.scale), c.layer) << c.device << " / " << c.scale;
  EXPECT_EQ(host::layerRectCovering({0, 0, 961, 729}, 2), (ui::Rect{0, 0, 481, 365}));
  EXPECT_EQ(host::layerRectCovering({3, 3, 2, 2}, 2), (ui::Rect{1, 1, 2, 2}));
}

TEST(HostScale, ChosenFromTheSettingThenTheDesktopThenGdk) {
  const char* const kWarning = "PSOHONBA_SCALE must be a whole number from 1 to 8";
  struct Case {
    const char* name;
    const char* setting;
    const char* resources;
    const char* gdk;
    int scale;
    bool warns;
  } cases[] = {
      {"nothing set", nullptr, nullptr, nullptr, 1, false},
      {"the player's setting", "2", "Xft.dpi:\t288\n", "3", 2, false},
      {"the largest", "8", nullptr, nullptr, 8, false},
      {"fractional setting: ignored, the desktop's then", "1.5", "Xft.dpi:\t192\n", nullptr, 2, true},
      {"garbage setting", "big", nullptr, nullptr, 1, true},
      {"zero", "0", nullptr, "2", 2, true},
      {"too large", "9", nullptr, nullptr, 1, true},
      {"negative", "-2", nullptr, nullptr, 1, true},
      {"empty setting counts as none", "", "Xft.dpi: 192", nullptr, 2, false},
      {"96 dpi", nullptr, "Xft.dpi:\t96\n", nullptr, 1, false},
      {"120 dpi", nullptr, "Xft.dpi:\t120\n", nullptr, 1, false},
      {"144 dpi", nullptr, "Xft.dpi:\t144\n", nullptr, 2, false},
      {"192 dpi", nullptr, "Xft.dpi:\t192\n", nullptr, 2, false},
      {"288 dpi", nullptr, "Xft.dpi:\t288\n", nullptr, 3, false},
      {"fractional dpi", nullptr, "Xft.dpi: 191.5\n", nullptr, 2, false},
      {"tiny dpi still 1", nullptr, "Xft.dpi:\t20\n", nullptr, 1, false},
      {"huge dpi at most 8", nullptr, "Xft.dpi:\t5000\n", nullptr, 8, false},
      {"among other resources", nullptr, "Xcursor.size:\t48\nXft.dpi:\t192\nXft.antialias:\t1\n", nullptr, 2, false},
      {"garbage dpi: GDK_SCALE then", nullptr, "Xft.dpi:\tlarge\n", "2", 2, false},
      {"no dpi in the resources", nullptr, "Xft.hinting:\t1\n", "3", 3, false},
      {"fractional GDK_SCALE ignored", nullptr, nullptr, "1.5", 1, false},
      {"GDK_SCALE garbage", nullptr, nullptr, "x", 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const host::ScaleChoice choice = host::chooseScale(c.setting, c.resources, c.gdk);
    EXPECT_EQ(choice.scale, c.scale);
    EXPECT_EQ(choice.warning, c.warns ? kWarning : "");
  }
}

}  // namespace

// The Windows edition's choice: the player's setting first, else the
// monitor's density, with the same rounding as the X desktop's.
TEST(Scale, ChoiceFromAMonitorsDensity) {
  const std::string kWarning = "PSOHONBA_SCALE must be a whole number from 1 to 8";
  struct Case {
    const char* name;
    const char* setting;
    double dpi;
    int scale;
    bool warns;
  } cases[] = {
      {"96 dpi", nullptr, 96, 1, false},
      {"120 dpi (125 %)", nullptr, 120, 1, false},
      {"144 dpi (150 %) rounds up", nullptr, 144, 2, false},
      {"192 dpi", nullptr, 192, 2, false},
      {"288 dpi", nullptr, 288, 3, false},
      {"huge dpi at most 8", nullptr, 5000, 8, false},
      {"the player's setting over the density", "3", 96, 3, false},
      {"empty setting counts as none", "", 192, 2, false},
      {"garbage setting: the density then", "big", 192, 2, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const host::ScaleChoice choice = host::chooseScaleForDpi(c.setting, c.dpi);
    EXPECT_EQ(choice.scale, c.scale);
    EXPECT_EQ(choice.warning, c.warns ? kWarning : "");
  }
}

TEST(HostScale, AFrameInDevicePixelsIsRoundedUpToLayerPixels) {
  const struct {
    ui::FrameExtents device;
    int scale;
    ui::FrameExtents layer;
  } cases[] = {
      {{1, 20, 1, 5}, 1, {1, 20, 1, 5}},
      {{1, 20, 1, 5}, 2, {1, 10, 1, 3}},  // odd sides round up: the client never
                                          // overlaps the frame
      {{8, 46, 8, 8}, 2, {4, 23, 4, 4}},
      {{4, 31, 4, 4}, 3, {2, 11, 2, 2}},
      {{0, 0, 0, 0}, 2, {0, 0, 0, 0}},
      {{-3, 19, -1, 0}, 2, {-1, 10, 0, 0}},  // a frame that reaches inwards rounds towards zero
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "scale " << c.scale << ", top " << c.device.top);
    EXPECT_EQ(host::frameInLayer(c.device, c.scale), c.layer);
  }
}

// The web page's scale on the screens players have: device pixels per game
// pixel, a whole number k or the touch screen's f. The window that a touch
// screen fits is the board with the page's frame (488 x 391).
TEST(HostScale, ThePagesScaleOnTheScreensTable) {
  constexpr int kBoardW = 488, kBoardH = 391;
  const struct {
    const char* name;
    double ratio;
    bool touch;
    int width, height;  // the page in CSS pixels
    int fitW, fitH;     // the window fitted (0: none yet)
    double scale;
  } cases[] = {
      // Phones and a tablet: k where it gives three quarters of f, else f
      // (rounded down to 1/1024).
      {"phone 360 x 640 at 2: f", 2, true, 360, 640, kBoardW, kBoardH, 1510.0 / 1024},
      {"phone 390 x 844 at 3: k", 3, true, 390, 844, kBoardW, kBoardH, 2},
      {"phone on its side 844 x 390 at 3: f", 3, true, 844, 390, kBoardW, kBoardH, 3064.0 / 1024},
      {"phone 412 x 915 at 2.625: k", 2.625, true, 412, 915, kBoardW, kBoardH, 2},
      {"tablet 768 x 1024 at 2: k", 2, true, 768, 1024, kBoardW, kBoardH, 3},
      {"tablet on its side 1024 x 768 at 2: k", 2, true, 1024, 768, kBoardW, kBoardH, 3},
      {"a phone before the board: its ratio", 3, true, 390, 844, 0, 0, 3},
      {"a page smaller than the board: f below 1", 1, true, 300, 300, kBoardW, kBoardH, 629.0 / 1024},
      // The boundary: f = 8/3 device pixels, k = 2 exactly three quarters
      // of it, taken; a device pixel wider and k falls short.
      {"k exactly three quarters of f", 2, true, 400, 1000, 300, 300, 2},
      {"k just short of three quarters of f", 2, true, 401, 1000, 300, 300, 2737.0 / 1024},
      {"the boundary along the height", 2, true, 1000, 400, 300, 300, 2},
      // With a mouse: the nearest whole number, from 1 to 8, whatever the
      // page's size.
      {"laptop 1280 x 800 at 1", 1, false, 1280, 800, kBoardW, kBoardH, 1},
      {"laptop 1366 x 768 at 1.25", 1.25, false, 1366, 768, kBoardW, kBoardH, 1},
      {"laptop 1366 x 768 at 1.5", 1.5, false, 1366, 768, kBoardW, kBoardH, 2},
      {"desktop at 1.75", 1.75, false, 1920, 1080, 0, 0, 2},
      {"desktop at 2", 2, false, 1920, 1080, 0, 0, 2},
      {"desktop at 2.5", 2.5, false, 1536, 864, 0, 0, 3},
      {"desktop at 3", 3, false, 1280, 720, 0, 0, 3},
      {"a zoomed-out page at 0.5: 1", 0.5, false, 2560, 1440, 0, 0, 1},
      {"a ratio of 12: at most 8", 12, false, 400, 300, 0, 0, 8},
      {"no ratio: 1", 0, false, 1024, 768, 0, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const double s = host::pageScale(c.ratio, c.touch, c.width, c.height, c.fitW, c.fitH);
    EXPECT_EQ(s, c.scale);
    if (c.touch && c.fitW) {
      // The fitted window stands on the page whole, at no less than three
      // quarters of the largest scale at which it would.
      const double f = std::min(c.width * c.ratio / c.fitW, c.height * c.ratio / c.fitH);
      EXPECT_LE(s, f);
      EXPECT_GE(s, 0.75 * f);
    }
  }
}
