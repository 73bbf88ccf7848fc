// Painting: window colour, stacking, clipping, key-colour transparency,
// labels and their sizing, buttons over pictures, and repainting only what
// changed.
#include <gtest/gtest.h>

#include <string>

#include "support.h"
#include "ui/headless.h"

namespace {

using testing_support::bitmap;

constexpr ui::Color kGreen{0, 255, 128};
constexpr ui::Color kBlue{0, 0, 255};

struct PaintFixture : ::testing::Test {
  ui::HeadlessHost host;
  ui::Application app{host};
  ui::Form* form = nullptr;
  // 10 x 6: a blue left half, a white (key) right half, its bottom-left white.
  ui::Bitmap pic = bitmap(10, 6, [](int x, int y) { return x < 5 && y < 5 ? kBlue : ui::clWhite; });
  ui::Bitmap field = bitmap(60, 40, [](int, int) { return kGreen; });

  void SetUp() override {
    app.CreateForm(form);
    form->ClientWidth = 80;
    form->ClientHeight = 50;
    form->Color = ui::clMoneyGreen;
  }
  ui::Color at(int x, int y) const { return form->buffer().color(x, y); }
  void show() {
    form->Visible = true;
    app.flush();
  }
};

TEST_F(PaintFixture, PicturesDrawInStackingOrderClippedToBoxAndClientArea) {
  auto* back = new ui::Image(form);
  back->SetBounds(-10, -5, 55, 40);  // cut by its box and by the client area
  back->Picture = &field;
  auto* top = new ui::Image(form);
  top->SetBounds(2, 2, 8, 4);  // narrower and lower than its bitmap
  top->Picture = &pic;
  top->Transparent = true;
  show();
  struct Case {
    int x, y;
    ui::Color expected;
    const char* why;
  } cases[] = {
      {0, 0, kGreen, "backdrop pixel (10, 5) at client (0, 0)"},
      {44, 10, kGreen, "last column of the backdrop's box"},
      {45, 10, ui::clMoneyGreen, "past the box: window colour"},
      {20, 35, ui::clMoneyGreen, "below the box"},
      {2, 2, kBlue, "opaque pixel of the transparent picture"},
      {8, 2, kGreen, "key-colour pixel shows what lies beneath"},
      {6, 5, kBlue, "last row inside the box"},
      {6, 6, kGreen, "the bitmap's row 4 is cut by the box's height"},
  };
  for (const auto& c : cases) EXPECT_EQ(at(c.x, c.y), c.expected) << c.why;
}

TEST_F(PaintFixture, OpaquePictureDrawsEveryPixelInItsBoxIncludingWhite) {
  auto* img = new ui::Image(form);
  img->SetBounds(0, 0, 20, 10);
  img->Picture = &pic;
  show();
  EXPECT_EQ(at(7, 1), ui::clWhite);
  EXPECT_EQ(at(12, 1), ui::clMoneyGreen);  // beyond the bitmap: undrawn
}

TEST_F(PaintFixture, LabelsSizeToTheirTextAndFillTheirBox) {
  auto* label = new ui::Label(form);
  label->SetBounds(4, 4, 0, 0);
  const ui::Font& font = form->Font;
  const int space = font.textWidth(" ");
  ASSERT_GT(space, 0);
  // An empty text measures as one space.
  EXPECT_EQ(label->Width, space);
  EXPECT_EQ(label->Height, font.lineHeight());
  label->Caption = "ab ";
  EXPECT_EQ(label->Width, font.textWidth("ab") + space);  // trailing blanks count
  label->Color = ui::clRed;
  show();
  EXPECT_EQ(at(4 + label->Width - 1, 4), ui::clRed);  // the trailing blank's cell is filled
  EXPECT_EQ(at(4 + label->Width, 4), ui::clMoneyGreen);
  // Transparent: only the letters are drawn.
  label->Transparent = true;
  app.flush();
  EXPECT_EQ(at(4 + label->Width - 1, 4), ui::clMoneyGreen);
}

TEST_F(PaintFixture, LabelBackgroundFollowsItsContainerUnlessItHasItsOwn) {
  auto* box = new ui::GroupBox(form);
  box->SetBounds(10, 10, 60, 35);
  box->Color = ui::clWhite;
  auto* inBox = new ui::Label(box);
  inBox->SetBounds(4, 16, 0, 0);
  auto* onForm = new ui::Label(form);
  onForm->SetBounds(0, 0, 0, 0);
  show();
  EXPECT_EQ(inBox->backgroundColor(), ui::clWhite);
  EXPECT_EQ(at(14, 26), ui::clWhite);
  EXPECT_EQ(onForm->backgroundColor(), ui::clMoneyGreen);
  // The group box's etched frame: shadow then highlight, below its caption's half height.
  const int frameTop = 10 + form->Font.lineHeight() / 2;
  EXPECT_EQ(at(10, frameTop + 5), ui::clBtnShadow);
  EXPECT_EQ(at(11, frameTop + 5), ui::clBtnHighlight);
  // An element of the group box reaching past its edge is cut there.
  inBox->Caption = "a long text that runs past the edge";
  app.flush();
  EXPECT_EQ(at(72, 28), ui::clMoneyGreen);
}

TEST_F(PaintFixture, ButtonsPaintOverLaterPictures) {
  auto* b = new ui::Button(form);
  b->SetBounds(0, 0, 30, 20);
  auto* img = new ui::Image(form);
  img->SetBounds(0, 0, 60, 40);
  img->Picture = &field;
  show();
  EXPECT_EQ(at(15, 3), ui::clBtnFace);
  EXPECT_EQ(at(40, 3), kGreen);
}

TEST_F(PaintFixture, OnlyWhatChangedIsPaintedAgain) {
  auto* img = new ui::Image(form);
  img->SetBounds(0, 0, 10, 6);
  img->Picture = &pic;
  img->Transparent = true;
  show();
  host.presented.clear();
  const int before = host.presents;

  img->Left = 0;  // no change
  img->Visible = true;
  app.flush();
  EXPECT_EQ(host.presents, before);

  img->Left = 13;  // a step: old and new boxes, nothing else
  img->Left = 26;  // two changes before a pass are presented once
  app.flush();
  EXPECT_EQ(host.presents, before + 1);
  ui::Rect covered;
  long long area = 0;
  for (const ui::Rect& r : host.presented) {
    covered = covered.unite(r);
    area += r.area();
  }
  EXPECT_EQ(covered.intersect(ui::Rect{0, 0, 10, 6}), (ui::Rect{0, 0, 10, 6}));
  EXPECT_EQ(covered.intersect(ui::Rect{26, 0, 10, 6}), (ui::Rect{26, 0, 10, 6}));
  EXPECT_LE(area, 36 * 6);
  EXPECT_EQ(at(26, 0), kBlue);
  EXPECT_EQ(at(0, 0), ui::clMoneyGreen);

  // A hidden window paints nothing.
  form->Visible = false;
  img->Left = 40;
  app.flush();
  EXPECT_EQ(host.presents, before + 1);
}

TEST_F(PaintFixture, ResizedWindowShowsItsColourBeyondTheElementsOrCutsThem) {
  auto* img = new ui::Image(form);
  img->SetBounds(0, 0, 60, 40);
  img->Picture = &field;
  show();
  app.windowResized(*form, 100, 70);
  app.flush();
  EXPECT_EQ(form->buffer().width(), 100);
  EXPECT_EQ(at(59, 39), kGreen);
  EXPECT_EQ(at(99, 69), ui::clMoneyGreen);
  app.windowResized(*form, 30, 20);
  app.flush();
  EXPECT_EQ(form->buffer().width(), 30);
  EXPECT_EQ(at(29, 19), kGreen);
  EXPECT_TRUE(form->hScrollBarRect().empty());  // no scroll bars without AutoScroll
}

TEST_F(PaintFixture, AutoScrollShowsScrollBarsWhenTheContentDoesNotFit) {
  form->AutoScroll = true;
  auto* img = new ui::Image(form);
  img->SetBounds(0, 0, 60, 40);
  img->Picture = &field;
  show();
  EXPECT_TRUE(form->hScrollBarRect().empty());
  // 60 columns do not fit in 50; with the horizontal bar 40 rows no longer
  // fit in 34 either, so both bars show.
  app.windowResized(*form, 50, 50);
  app.flush();
  EXPECT_EQ(form->hScrollBarRect(), (ui::Rect{0, 34, 34, 16}));
  EXPECT_EQ(form->vScrollBarRect(), (ui::Rect{34, 0, 16, 34}));
  EXPECT_EQ(at(0, 0), kGreen);
  // The right arrow scrolls by 8 pixels: the picture moves left under the view.
  img->Picture = &pic;
  img->Transparent = true;
  ui::click(app, *form, 30, 40);
  EXPECT_EQ(form->scrollPos(), (ui::Point{8, 0}));
  EXPECT_EQ(at(0, 0), ui::clMoneyGreen);  // bitmap column 8 is key colour
  // Presses land on content shifted by the scroll position.
  EXPECT_EQ(form->controlAt(1, 1), img);
  // Larger again: the bars go and the content returns to its place.
  app.windowResized(*form, 100, 100);
  app.flush();
  EXPECT_TRUE(form->hScrollBarRect().empty());
  EXPECT_EQ(form->scrollPos(), (ui::Point{0, 0}));
  EXPECT_EQ(at(0, 0), kBlue);
}

TEST(Bitmaps, TakePixelsAtOnceOrWhenFirstRead) {
  const ui::Bitmap b = bitmap(3, 2, [](int x, int y) {
    return ui::Color{static_cast<uint8_t>(x), static_cast<uint8_t>(y), 7};
  });
  EXPECT_EQ(b.width(), 3);
  EXPECT_EQ(b.height(), 2);
  EXPECT_EQ(ui::Color::fromPixel(b.pixel(2, 1)), (ui::Color{2, 1, 7}));
  EXPECT_EQ(b.keyPixel(), (ui::Color{0, 1, 7}).pixel());
  EXPECT_THROW(ui::Bitmap(3, 2, std::vector<std::uint32_t>(5)), std::runtime_error);

  // A deferred picture knows its size at once and loads its pixels at the
  // first read, once; its key colour and runs come from those pixels.
  int loads = 0;
  const ui::Bitmap later = ui::Bitmap::deferred(2, 2, [&loads] {
    ++loads;
    return std::vector<std::uint32_t>{1, 2, 9, 4};
  });
  EXPECT_EQ(later.width(), 2);
  EXPECT_EQ(later.height(), 2);
  EXPECT_EQ(loads, 0);
  EXPECT_EQ(later.keyPixel(), 9u);
  ASSERT_EQ(later.opaqueRuns(1).size(), 1u);
  EXPECT_EQ(later.opaqueRuns(1)[0].start, 1);
  EXPECT_EQ(later.pixel(1, 0), 2u);
  EXPECT_EQ(loads, 1);
  const ui::Bitmap wrong = ui::Bitmap::deferred(2, 2, [] { return std::vector<std::uint32_t>(3); });
  EXPECT_THROW(wrong.pixel(0, 0), std::runtime_error);
}

}  // namespace
