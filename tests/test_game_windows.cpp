// The welcome window, the instructions window and the blank window: their
// settings and elements, the pot animation, keyboard focus, showing and
// closing windows, the end of the program, and running out of timers. The
// real program runs headless on the virtual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "game/program.h"
#include "support.h"

namespace {

using testing_support::Program;

// Points on the welcome window's buttons. "Návod" (72 to 146) lies over
// "Konec" (0 to 74) in the columns they share.
constexpr int kDoTohoX = 264, kDoTohoY = 148;
constexpr int kKonecX = 30, kKonecY = 156;
constexpr int kNavodX = 110, kNavodY = 156;

struct Windows : ::testing::Test {
  Program p;
  TForm1& w = *Form1;

  bool inStacking(const ui::Form* f) const {
    return std::find(p.host.stacking.begin(), p.host.stacking.end(), f) != p.host.stacking.end();
  }
  const ui::Form* front() const { return p.host.stacking.empty() ? nullptr : p.host.stacking.back(); }
  // The player clicks the welcome window's title bar: the window system
  // brings it to the front and activates it.
  void raiseWelcome() {
    auto& s = p.host.stacking;
    s.erase(std::remove(s.begin(), s.end(), &w), s.end());
    s.push_back(&w);
    p.app.activate(&w);
  }
};

// --- Start-up -----------------------------------------------------------------

TEST_F(Windows, StartUpCreatesFourWindowsAndShowsOnlyTheWelcomeWindow) {
  const std::vector<ui::Form*> order{Form1, Form2, Form6, Form3};
  ASSERT_EQ(p.app.forms().size(), order.size());
  for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(p.app.forms()[i].get(), order[i]);
  EXPECT_EQ(p.app.MainForm, Form1);
  EXPECT_EQ(p.host.stacking, std::vector<ui::Form*>{Form1});
  EXPECT_EQ(p.app.activeForm(), Form1);
  EXPECT_FALSE(Form2->Visible);
  EXPECT_FALSE(Form6->Visible);
  EXPECT_FALSE(Form3->Visible);
}

TEST_F(Windows, WelcomeWindowSettings) {
  EXPECT_EQ(w.Caption.get(), "Vítejte ve frontě");
  EXPECT_EQ(w.Left.get(), 284);
  EXPECT_EQ(w.Top.get(), 195);
  EXPECT_EQ(w.ClientWidth.get(), 358);
  EXPECT_EQ(w.ClientHeight.get(), 167);
  EXPECT_EQ(w.Color.get(), (ui::Color{192, 220, 192}));
  EXPECT_EQ(w.BorderIcons, 0u);
  EXPECT_TRUE(w.Sizeable);
  EXPECT_FALSE(w.AutoScroll);
  EXPECT_EQ(w.Font, ui::Font("MS Sans Serif", 11));
  // Bare window right of the title shows the money green.
  EXPECT_EQ(p.pixel(w, 350, 10), (ui::Color{192, 220, 192}));
}

TEST_F(Windows, WelcomeWindowElementsInStackingOrder) {
  struct Element {
    const char* name;
    ui::Control* control;
    int left, top, width, height;  // -1: a label, sized by its font
    bool shown;
  } elements[] = {
      {"Label1", w.Label1, 24, 8, -1, -1, true},       {"Image1", w.Image1, 0, 40, 145, 105, true},
      {"Image2", w.Image2, 0, 40, 145, 105, false},    {"Label2", w.Label2, 152, 48, -1, -1, true},
      {"Label3", w.Label3, 208, 80, -1, -1, true},     {"Label4", w.Label4, 208, 112, -1, -1, true},
      {"Button1", w.Button1, 200, 136, 129, 25, true}, {"Button2", w.Button2, 0, 144, 75, 25, true},
      {"Button3", w.Button3, 72, 144, 75, 25, true},
  };
  ASSERT_EQ(w.controls().size(), std::size(elements));
  for (std::size_t i = 0; i < std::size(elements); ++i) {
    const auto& e = elements[i];
    SCOPED_TRACE(e.name);
    EXPECT_EQ(w.controls()[i], e.control);
    EXPECT_EQ(e.control->Left.get(), e.left);
    EXPECT_EQ(e.control->Top.get(), e.top);
    if (e.width >= 0) {
      EXPECT_EQ(e.control->Width.get(), e.width);
      EXPECT_EQ(e.control->Height.get(), e.height);
    }
    EXPECT_EQ(e.control->Visible.get(), e.shown);
  }
  EXPECT_TRUE(w.Image1->Transparent);
  EXPECT_TRUE(w.Image2->Transparent);

  struct Button {
    ui::Button* button;
    const char* caption;
    int tabOrder;
  } buttons[] = {{w.Button1, "DO TOHO!", 0}, {w.Button2, "Konec", 1}, {w.Button3, "Návod", 2}};
  for (const auto& b : buttons) {
    SCOPED_TRACE(b.caption);
    EXPECT_EQ(b.button->Caption.get(), b.caption);
    EXPECT_EQ(b.button->TabOrder, b.tabOrder);
    const ui::Rect r = b.button->boundsRect();
    EXPECT_EQ(w.pointerAt(r.x + r.w - 10, r.y + 5), ui::Pointer::Hand);
  }
  // Labels and pictures show the ordinary pointer.
  EXPECT_EQ(w.pointerAt(60, 80), ui::Pointer::Arrow);
  EXPECT_EQ(w.pointerAt(160, 55), ui::Pointer::Arrow);
}

// Each label's box is the extent of its text in its font: the sizes follow
// our fonts, not the desktop's.
TEST_F(Windows, WelcomeWindowLabelsFitTheirTextInTheirFonts) {
  struct LabelCase {
    ui::Label* label;
    const char* text;
    ui::Font font;
    bool transparent;
  } labels[] = {
      {w.Label1, "Psohonba", ui::Font("MS Serif", 32, ui::fsItalic | ui::fsUnderline, ui::clPurple), false},
      {w.Label2, "Připravte si žaludky", ui::Font("MS Sans Serif", 19, ui::fsBold), false},
      {w.Label3, "Začínáme!!!!", ui::Font("MS Sans Serif", 16, ui::fsItalic, ui::clPurple), false},
      {w.Label4, "Verze 1.1", ui::Font("Small Fonts", 19, ui::fsBold | ui::fsItalic, ui::clRed), true},
  };
  for (const auto& l : labels) {
    SCOPED_TRACE(l.text);
    EXPECT_EQ(l.label->Caption.get(), l.text);
    EXPECT_TRUE(l.label->effectiveFont() == l.font);
    const ui::Point extent = l.font.labelExtent(l.text);
    EXPECT_EQ(l.label->Width.get(), extent.x);
    EXPECT_EQ(l.label->Height.get(), extent.y);
    EXPECT_EQ(l.label->Transparent.get(), l.transparent);
    if (!l.transparent) {
      EXPECT_EQ(l.label->backgroundColor(), (ui::Color{192, 220, 192}));
    }
  }
}

TEST_F(Windows, InstructionsWindowSettingsAndTexts) {
  TForm6& f = *Form6;
  EXPECT_EQ(f.Caption.get(), "Form6");
  EXPECT_EQ(f.Left.get(), 190);
  EXPECT_EQ(f.Top.get(), 112);
  EXPECT_EQ(f.Width(), 357);
  EXPECT_EQ(f.Height(), 291);
  EXPECT_EQ(f.Color.get(), ui::clBtnFace);
  EXPECT_EQ(f.BorderIcons, unsigned{ui::biSystemMenu | ui::biMinimize | ui::biMaximize});
  EXPECT_TRUE(f.Sizeable);
  EXPECT_TRUE(f.AutoScroll);
  const ui::Font font("MS Sans Serif", 16, ui::fsItalic);
  EXPECT_EQ(f.Font, font);

  ASSERT_EQ(f.controls(), std::vector<ui::Control*>{f.GroupBox1});
  EXPECT_EQ(f.GroupBox1->boundsRect(), (ui::Rect{0, 0, 345, 249}));
  EXPECT_EQ(f.GroupBox1->Caption.get(), "Jak na to?");
  EXPECT_EQ(f.GroupBox1->Color.get(), ui::clBtnHighlight);
  EXPECT_FALSE(f.GroupBox1->isTabStop());

  // The texts exactly as written, trailing blanks included.
  const char* const texts[] = {
      "Jste novým zaměstnancem školní jídelny",
      "a tak musíte nachytat nějaké suroviny ",
      "na vepřovou kýtu. Pejsky chytáte stiskem ",
      "myši u jednotlivých nešťastníků. Nesmíte  ",
      "je nechat utéci, chytat příliš u stěny (to byste ",
      "se zamotali) a ani chytat za nějakou vidi-",
      "telnou bariérou - v těchto případech vám ",
      "ubude šance - pokud jich vyplácáte 11,",
      "máte smůlu. Za 8 úlovků vítězíte.",
  };
  ui::Label* const labels[] = {f.Label1, f.Label2, f.Label3, f.Label4, f.Label5,
                               f.Label6, f.Label7, f.Label8, f.Label9};
  ASSERT_EQ(f.GroupBox1->controls().size(), 9u);
  for (int i = 0; i < 9; ++i) {
    SCOPED_TRACE(texts[i]);
    ui::Label* l = labels[i];
    EXPECT_EQ(f.GroupBox1->controls()[static_cast<std::size_t>(i)], l);
    EXPECT_EQ(l->Caption.get(), texts[i]);
    EXPECT_EQ(l->Left.get(), 8);
    EXPECT_EQ(l->Top.get(), 24 + 24 * i);
    EXPECT_TRUE(l->effectiveFont() == font);
    const ui::Point extent = font.labelExtent(texts[i]);
    EXPECT_EQ(l->Width.get(), extent.x);
    EXPECT_EQ(l->Height.get(), extent.y);
    EXPECT_EQ(l->backgroundColor(), ui::clBtnHighlight);
  }
}

TEST_F(Windows, BlankWindowIsNeverShown) {
  TForm3& f = *Form3;
  EXPECT_EQ(f.Caption.get(), "Form3");
  EXPECT_EQ(f.Left.get(), 192);
  EXPECT_EQ(f.Top.get(), 107);
  EXPECT_EQ(f.Width(), 544);
  EXPECT_EQ(f.Height(), 375);
  EXPECT_TRUE(f.controls().empty());
  // Whatever the player does, it never comes into view.
  p.at(1000);
  p.click(w, kDoTohoX, kDoTohoY);
  p.at(2000);
  p.click(w, kNavodX, kNavodY);
  p.app.closeRequest(*Form6);
  p.app.closeRequest(*Form2);
  p.at(20000);
  EXPECT_FALSE(f.Visible);
  EXPECT_FALSE(inStacking(&f));
}

// --- The pot animation --------------------------------------------------------

// The first frame from 0, the second from each odd second, the first again
// from each even second; at every moment exactly one frame shows and exactly
// one of the two timers runs, the one that ends that frame. From 2.5 s the
// welcome window is covered by the board and the instructions.
TEST_F(Windows, PotAnimationAlternatesEverySecondAlsoWhenCovered) {
  std::vector<long long> times;
  for (long long t = 0; t <= 10000; t += 100) times.push_back(t);
  for (long long s = 1000; s <= 10000; s += 1000) {
    times.push_back(s - 1);
    times.push_back(s + 1);
  }
  std::sort(times.begin(), times.end());
  for (long long t : times) {
    SCOPED_TRACE(t);
    if (t == 2500) {
      p.at(t);
      p.click(w, kDoTohoX, kDoTohoY);
      p.click(w, kNavodX, kNavodY);
      ASSERT_NE(front(), &w);
    }
    p.at(t);
    const bool first = (t / 1000) % 2 == 0;
    EXPECT_EQ(w.Image1->Visible.get(), first);
    EXPECT_EQ(w.Image2->Visible.get(), !first);
    EXPECT_EQ(w.Timer1->Enabled.get(), first);
    EXPECT_EQ(w.Timer2->Enabled.get(), !first);
  }
}

// --- Keyboard -----------------------------------------------------------------

TEST_F(Windows, FocusStartsOnDoTohoAndCyclesThroughTheButtons) {
  EXPECT_EQ(w.focused(), w.Button1);
  struct Move {
    const char* name;
    ui::Key key;
    bool shift;
    bool forward;
  } moves[] = {
      {"Tab", ui::Key::Tab, false, true},    {"right", ui::Key::Right, false, true},
      {"down", ui::Key::Down, false, true},  {"Shift+Tab", ui::Key::Tab, true, false},
      {"left", ui::Key::Left, false, false}, {"up", ui::Key::Up, false, false},
  };
  const std::vector<ui::Control*> forward{w.Button2, w.Button3, w.Button1};
  const std::vector<ui::Control*> backward{w.Button3, w.Button2, w.Button1};
  for (const auto& m : moves) {
    SCOPED_TRACE(m.name);
    ASSERT_EQ(w.focused(), w.Button1);
    for (ui::Control* expected : m.forward ? forward : backward) {
      p.key(w, m.key, m.shift);
      EXPECT_EQ(w.focused(), expected);
    }
  }
}

TEST(WelcomeKeys, SpaceOrEnterPressesTheFocusedButton) {
  struct Case {
    const char* name;
    int tabs;  // from "DO TOHO!"
    ui::Key key;
  } cases[] = {
      {"Space on DO TOHO!", 0, ui::Key::Space}, {"Enter on DO TOHO!", 0, ui::Key::Enter},
      {"Space on Konec", 1, ui::Key::Space},    {"Enter on Konec", 1, ui::Key::Enter},
      {"Space on Návod", 2, ui::Key::Space},    {"Enter on Návod", 2, ui::Key::Enter},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Program p;
    for (int i = 0; i < c.tabs; ++i) p.key(*Form1, ui::Key::Tab);
    p.key(*Form1, c.key);
    EXPECT_EQ(Form2->Visible.get(), c.tabs == 0);
    EXPECT_EQ(p.app.terminated(), c.tabs == 1);
    EXPECT_EQ(Form6->Visible.get(), c.tabs == 2);
  }
}

// --- Showing and closing windows ----------------------------------------------

// "DO TOHO!" and "Návod" show their windows where they were stored, in
// front and active; pressed again while the window is shown (behind the
// welcome window, or minimised) they change nothing; after a close they
// show it again where and as large as the player left it.
TEST(ShowingWindows, ButtonShowsItsWindowWhereAndAsItWas) {
  struct Case {
    const char* name;
    int x, y;  // the button on the welcome window
    std::function<ui::Form*()> form;
    int left, top;
    std::function<void(Program&)> close;
    ui::Control* (*firstFocus)();
  } cases[] = {
      {"board, hidden by its Konec", kDoTohoX, kDoTohoY, [] { return static_cast<ui::Form*>(Form2); }, 101, 32,
       [](Program& p) { p.click(*Form2, 20, 316); }, [] { return static_cast<ui::Control*>(Form2->Button5); }},
      {"board, hidden by a close request", kDoTohoX, kDoTohoY, [] { return static_cast<ui::Form*>(Form2); }, 101, 32,
       [](Program& p) { p.app.closeRequest(*Form2); }, [] { return static_cast<ui::Control*>(Form2->Button5); }},
      {"instructions, hidden by a close request", kNavodX, kNavodY, [] { return static_cast<ui::Form*>(Form6); }, 190,
       112, [](Program& p) { p.app.closeRequest(*Form6); }, [] { return static_cast<ui::Control*>(nullptr); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Program p;
    auto& stacking = p.host.stacking;
    ui::Form& f = *c.form();
    const int clientW = f.ClientWidth, clientH = f.ClientHeight;
    p.at(500);
    p.click(*Form1, c.x, c.y);
    EXPECT_TRUE(f.Visible);
    EXPECT_EQ(f.Left.get(), c.left);
    EXPECT_EQ(f.Top.get(), c.top);
    EXPECT_EQ(stacking, (std::vector<ui::Form*>{Form1, &f}));
    EXPECT_EQ(p.app.activeForm(), &f);
    EXPECT_EQ(f.focused(), c.firstFocus());

    // Pressed again with the window behind the welcome window.
    stacking = {&f, Form1};
    p.app.activate(Form1);
    p.at(1000);
    p.click(*Form1, c.x, c.y);
    EXPECT_EQ(stacking, (std::vector<ui::Form*>{&f, Form1}));
    EXPECT_EQ(p.app.activeForm(), Form1);

    // Pressed again while minimised: it stays minimised.
    p.app.windowStateChanged(f, ui::WindowState::Minimized);
    p.at(1500);
    p.click(*Form1, c.x, c.y);
    EXPECT_EQ(f.State, ui::WindowState::Minimized);
    EXPECT_TRUE(f.Visible);
    p.app.windowStateChanged(f, ui::WindowState::Normal);

    // Moved and sized by the player, closed, shown again.
    p.app.windowMoved(f, 300, 200);
    p.app.windowResized(f, clientW - 50, clientH - 40);
    c.close(p);
    EXPECT_FALSE(f.Visible);
    EXPECT_EQ(stacking, std::vector<ui::Form*>{Form1});
    EXPECT_EQ(p.app.activeForm(), Form1);
    EXPECT_FALSE(p.app.terminated());
    p.at(2000);
    p.click(*Form1, c.x, c.y);
    EXPECT_TRUE(f.Visible);
    EXPECT_EQ(f.Left.get(), 300);
    EXPECT_EQ(f.Top.get(), 200);
    EXPECT_EQ(f.ClientWidth.get(), clientW - 50);
    EXPECT_EQ(f.ClientHeight.get(), clientH - 40);
    EXPECT_EQ(stacking.back(), &f);
    EXPECT_EQ(p.app.activeForm(), &f);
  }
}

// Scroll bars appear when the client area is narrower than 345 or lower than
// 249 pixels, the group box's extent.
TEST_F(Windows, InstructionsWindowScrollsWhenSmallerThanItsGroupBox) {
  TForm6& f = *Form6;
  p.click(w, kNavodX, kNavodY);
  ASSERT_TRUE(f.Visible);
  EXPECT_TRUE(f.hScrollBarRect().empty());
  EXPECT_TRUE(f.vScrollBarRect().empty());
  const struct { int w, h; } sizes[] = {{345, 249}, {344, 264}, {349, 248}, {200, 150}, {600, 400}};
  for (const auto& s : sizes) {
    SCOPED_TRACE(std::to_string(s.w) + " x " + std::to_string(s.h));
    p.app.windowResized(f, s.w, s.h);
    EXPECT_EQ(!f.hScrollBarRect().empty() || !f.vScrollBarRect().empty(), s.w < 345 || s.h < 249);
    if (s.w < 345) {
      EXPECT_FALSE(f.hScrollBarRect().empty());
    }
    if (s.h < 249) {
      EXPECT_FALSE(f.vScrollBarRect().empty());
    }
  }
  // Larger: the group box at the top-left corner on the button face.
  p.app.flush();
  EXPECT_EQ(p.pixel(f, 500, 300), ui::clBtnFace);
  EXPECT_EQ(p.pixel(f, 330, 45), ui::clBtnHighlight);  // between two lines
}

// The scroll bars of the instructions window made smaller than its group box
// (200 x 150 shows both bars): the view is 184 x 134; the vertical track runs
// from 16 to 118 with a thumb of 102 * 134 / 249 = 54 for 115 pixels of
// scrolling, the horizontal one from 16 to 168 with a thumb of
// 152 * 184 / 345 = 81 for 161. Presses on the arrow boxes scroll by 8, on
// the track by a page (to the limit), and a press on the thumb drags it.
TEST_F(Windows, InstructionsScrollBarsPageOnTheTrackAndDragTheThumb) {
  TForm6& f = *Form6;
  p.click(w, kNavodX, kNavodY);
  p.app.windowResized(f, 200, 150);
  ASSERT_EQ(f.vScrollBarRect(), (ui::Rect{184, 0, 16, 134}));
  ASSERT_EQ(f.hScrollBarRect(), (ui::Rect{0, 134, 184, 16}));
  enum Kind { Press, Move, Release };
  struct Act {
    Kind kind;
    int x, y;
  };
  struct Case {
    const char* name;
    ui::Point from;  // the scroll position before
    std::vector<Act> acts;
    ui::Point to;
  } cases[] = {
      {"down arrow", {0, 0}, {{Press, 192, 118}, {Release, 192, 118}}, {0, 8}},
      {"up arrow at the top stays", {0, 0}, {{Press, 192, 15}, {Release, 192, 15}}, {0, 0}},
      {"track below the thumb: a page, to the limit", {0, 0}, {{Press, 192, 70}, {Release, 192, 70}}, {0, 115}},
      {"track at its last pixel", {0, 0}, {{Press, 192, 117}, {Release, 192, 117}}, {0, 115}},
      {"track below the thumb, a page of 134", {0, 100}, {{Press, 192, 20}, {Release, 192, 20}}, {0, 0}},
      {"thumb's last pixel: a drag, no page", {0, 0}, {{Press, 192, 69}, {Release, 192, 69}}, {0, 0}},
      {"track above the thumb when scrolled to the end", {0, 115}, {{Press, 192, 63}, {Release, 192, 63}}, {0, 0}},
      {"thumb's first pixel when scrolled to the end", {0, 115}, {{Press, 192, 64}, {Release, 192, 64}}, {0, 115}},
      {"thumb dragged down by 24 of its 48 pixels of room",
       {0, 0},
       {{Press, 192, 20}, {Move, 192, 44}, {Release, 192, 44}},
       {0, 24 * 115 / 48}},
      {"thumb dragged past the end and back to the middle",
       {0, 0},
       {{Press, 192, 20}, {Move, 192, 400}, {Move, 192, 44}, {Release, 192, 44}},
       {0, 57}},
      {"thumb dragged above the track", {0, 60}, {{Press, 192, 50}, {Move, 192, -30}, {Release, 192, -30}}, {0, 0}},
      {"moves after the release drag nothing", {0, 0}, {{Press, 192, 20}, {Release, 192, 20}, {Move, 192, 80}}, {0, 0}},
      {"right arrow", {0, 0}, {{Press, 176, 142}, {Release, 176, 142}}, {8, 0}},
      {"horizontal track right of the thumb: to the limit", {0, 0}, {{Press, 97, 142}, {Release, 97, 142}}, {161, 0}},
      {"horizontal thumb's last pixel", {0, 0}, {{Press, 96, 142}, {Release, 96, 142}}, {0, 0}},
      {"horizontal thumb dragged right by 71, its whole room",
       {0, 0},
       {{Press, 30, 142}, {Move, 101, 142}, {Release, 101, 142}},
       {161, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    f.scrollTo(c.from.x, c.from.y);
    ASSERT_EQ(f.scrollPos(), c.from);
    for (const Act& a : c.acts) {
      if (a.kind == Press) p.app.mouseDown(f, a.x, a.y);
      if (a.kind == Move) p.app.mouseMove(f, a.x, a.y);
      if (a.kind == Release) p.app.mouseUp(f, a.x, a.y);
    }
    EXPECT_EQ(f.scrollPos(), c.to);
  }
}

// Label5, the longest line, is cut at the group box's right edge (345); the
// window colour shows beyond it.
TEST_F(Windows, InstructionsLineFiveIsCutAtTheGroupBoxEdge) {
  TForm6& f = *Form6;
  p.click(w, kNavodX, kNavodY);
  p.app.windowResized(f, 400, 300);
  p.app.flush();
  const ui::Rect box = f.Label5->formRect();
  EXPECT_EQ(f.Label5->clipRect(), box.intersect({0, 0, 345, 249}));
  for (int x = 345; x < std::max(box.right(), 350); ++x)
    for (int y = box.y; y < box.bottom(); ++y) EXPECT_EQ(p.pixel(f, x, y), ui::clBtnFace) << x << "," << y;
}

// --- The end of the program ---------------------------------------------------

TEST(ProgramEnd, KonecOrACloseRequestToTheWelcomeWindowEndsTheProgram) {
  struct Case {
    const char* name;
    bool othersShown;
    std::function<void(Program&)> act;
    bool ends;
  } cases[] = {
      {"Konec", false, [](Program& p) { p.click(*Form1, kKonecX, kKonecY); }, true},
      {"Konec with the board and the instructions shown", true, [](Program& p) { p.click(*Form1, kKonecX, kKonecY); },
       true},
      {"Konec at its last column before Návod", false, [](Program& p) { p.click(*Form1, 71, kKonecY); }, true},
      {"the column shared with Návod", false, [](Program& p) { p.click(*Form1, 72, kKonecY); }, false},
      {"close request", false, [](Program& p) { p.app.closeRequest(*Form1); }, true},
      {"close request with the board and the instructions shown", true, [](Program& p) { p.app.closeRequest(*Form1); },
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Program p;
    p.at(700);
    if (c.othersShown) {
      p.click(*Form1, kDoTohoX, kDoTohoY);
      p.click(*Form1, kNavodX, kNavodY);
    }
    c.act(p);
    EXPECT_EQ(p.app.terminated(), c.ends);
    if (!c.ends) {
      EXPECT_TRUE(Form6->Visible);  // "Návod" took the press
    }
  }
}

// --- Running out of timers ----------------------------------------------------

// At creation the welcome window starts one timer and the board eight. With
// fewer to be had, creating the windows fails with the platform's message,
// the failing window's variable is cleared, and no window is shown.
TEST(Timers, StartUpFailsWhenNoTimerCanBeHad) {
  struct Case {
    int capacity;
    TForm1* const* failedForm1;
    TForm2* const* failedForm2;
  } cases[] = {{0, &Form1, nullptr}, {1, nullptr, &Form2}, {8, nullptr, &Form2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.capacity);
    ui::HeadlessHost host;
    ui::Application app(host);
    app.timers().setCapacity(c.capacity);
    app.setNow(0);
    try {
      CreateForms(app);
      ADD_FAILURE() << "no failure";
    } catch (const ui::Error& e) {
      EXPECT_STREQ(e.what(), "Not enough timers available");
    }
    if (c.failedForm1) {
      EXPECT_EQ(*c.failedForm1, nullptr);
    }
    if (c.failedForm2) {
      EXPECT_EQ(*c.failedForm2, nullptr);
    }
    EXPECT_TRUE(host.stacking.empty());
    for (const auto& f : app.forms()) EXPECT_FALSE(f->Visible);
  }
  // Nine are enough for the four windows.
  ui::HeadlessHost host;
  ui::Application app(host);
  app.timers().setCapacity(9);
  EXPECT_NO_THROW(CreateForms(app));
}

// A tick of the pot animation that cannot start the other timer: the error
// is reported, the frame just shown stays, the animation stands still and
// the event loop goes on.
TEST_F(Windows, PotTickWithoutATimerReportsAndStandsStill) {
  p.at(999);
  p.app.timers().setCapacity(p.app.timers().running() - 1);
  p.at(1000);
  p.app.timers().setCapacity(ui::TimerService::kDefaultCapacity);
  EXPECT_EQ(p.host.errors, std::vector<std::string>{"Not enough timers available"});
  EXPECT_FALSE(w.Image1->Visible);
  EXPECT_TRUE(w.Image2->Visible);
  EXPECT_FALSE(w.Timer1->Enabled);
  EXPECT_FALSE(w.Timer2->Enabled);
  p.at(5000);
  EXPECT_EQ(p.host.errors.size(), 1u);
  EXPECT_TRUE(w.Image2->Visible);
  EXPECT_FALSE(w.Image1->Visible);
  // The rest of the program goes on: the hunt has moved on, and the buttons
  // still work.
  EXPECT_EQ(Form2->Label2->Caption.get(), "Šance: 6");
  p.click(w, kNavodX, kNavodY);
  EXPECT_TRUE(Form6->Visible);
}

}  // namespace
