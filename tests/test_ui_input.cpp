// Pressing and clicking: which element a press reaches, mouse capture, the
// double-click rule, pointer shapes, keyboard focus among push buttons.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "support.h"
#include "ui/headless.h"

namespace {

using testing_support::bitmap;
using ui::ms;

// A window laid out like a small board: two overlapping pictures, a label, a
// marker over part of the second picture, a hidden picture, two buttons
// sharing a column, and a picture created after the buttons.
struct Scene {
  ui::HeadlessHost host;
  ui::Application app{host};
  ui::Form* form = nullptr;
  ui::Bitmap pic = bitmap(20, 10, [](int x, int) { return x < 10 ? ui::clWhite : ui::clRed; });
  ui::Image *low, *high, *marker, *hidden, *late;
  ui::Label* label;
  ui::Button *b1, *b2;
  std::vector<std::string> clicks;

  ui::Image* image(const char* name, int l, int t, int w, int h) {
    auto* i = new ui::Image(form);
    i->SetBounds(l, t, w, h);
    i->Picture = &pic;
    i->Transparent = true;
    i->OnClick = [this, name](ui::Object*) { clicks.push_back(name); };
    return i;
  }

  Scene() {
    app.CreateForm(form);
    form->ClientWidth = 200;
    form->ClientHeight = 100;
    low = image("low", 0, 0, 50, 30);
    high = image("high", 0, 20, 50, 30);  // rows 20 to 29 overlap `low`
    marker = new ui::Image(form);         // no handler: takes presses to no effect
    marker->SetBounds(40, 20, 20, 20);
    label = new ui::Label(form);
    label->SetBounds(100, 0, 0, 0);
    hidden = image("hidden", 100, 40, 30, 30);
    hidden->Visible = false;
    b1 = new ui::Button(form);
    b1->SetBounds(0, 60, 41, 25);
    b1->OnClick = [this](ui::Object*) { clicks.push_back("b1"); };
    b2 = new ui::Button(form);
    b2->SetBounds(40, 60, 41, 25);
    b2->TabOrder = 1;
    b2->OnClick = [this](ui::Object*) { clicks.push_back("b2"); };
    late = image("late", 0, 70, 100, 30);  // created after the buttons, yet beneath them
    low->Cursor = high->Cursor = ui::Pointer::Cross;
    form->Visible = true;
    app.flush();
  }

  void clickAt(int x, int y, long long atMs) {
    app.advanceTo(ms(atMs));
    ui::click(app, *form, x, y);
  }
};

struct InputFixture : ::testing::Test, Scene {};

TEST_F(InputFixture, PressReachesTheTopmostShownElementWhoseBoxHoldsThePoint) {
  const std::pair<std::pair<int, int>, ui::Control*> cases[] = {
      {{5, 5}, low},         // a see-through pixel of the picture still counts
      {{25, 5}, low},        // a drawn pixel
      {{45, 5}, low},        // beyond the bitmap, inside the box
      {{10, 25}, high},      // the later of two overlapping pictures
      {{45, 25}, marker},    // an element without handler takes it
      {{110, 50}, nullptr},  // a hidden element takes nothing
      {{40, 70}, b2},        // shared column: the later button
      {{20, 75}, b1},        // buttons lie above later pictures
      {{90, 80}, late},     {{199, 99}, nullptr},
  };
  for (const auto& [p, want] : cases) EXPECT_EQ(form->controlAt(p.first, p.second), want) << p.first << "," << p.second;
  // The label, empty, still has a box of one space.
  EXPECT_EQ(form->controlAt(100, 0), label);
}

TEST_F(InputFixture, ClickRunsWhenReleaseLiesInTheBoxWhereItStandsNow) {
  struct Case {
    const char* name;
    std::function<void(Scene&)> between;
    int releaseX;
    bool clicked;
  } cases[] = {
      {"release in place", [](Scene&) {}, 10, true},
      {"release outside the box", [](Scene&) {}, 60, false},
      {"moved away from under the pointer", [](Scene& f) { f.low->Left = 30; }, 10, false},
      {"moved, release still inside the moved box", [](Scene& f) { f.low->Left = 5; }, 10, true},
      {"hidden meanwhile, release inside its box", [](Scene& f) { f.low->Visible = false; }, 10, true},
      {"moved under the release point", [](Scene& f) { f.low->Left = 50; }, 60, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Scene f;
    f.app.mouseDown(*f.form, 10, 5);
    c.between(f);
    f.app.mouseUp(*f.form, c.releaseX, 5);
    EXPECT_EQ(f.clicks, c.clicked ? std::vector<std::string>{"low"} : std::vector<std::string>{});
  }
}

TEST_F(InputFixture, CaptureKeepsTheMouseFromOtherElements) {
  app.mouseDown(*form, 10, 5);  // on `low`
  app.mouseUp(*form, 10, 35);   // over `high`, which never saw the press
  EXPECT_TRUE(clicks.empty());
  // The pressed button clicks only when released over it.
  app.mouseDown(*form, 10, 70);
  app.mouseMove(*form, 150, 70);
  EXPECT_FALSE(b1->pressedLook());
  app.mouseMove(*form, 10, 70);
  EXPECT_TRUE(b1->pressedLook());
  app.mouseUp(*form, 10, 70);
  EXPECT_EQ(clicks, std::vector<std::string>{"b1"});
}

TEST_F(InputFixture, ACancelledPressEndsWithoutAClick) {
  // A button and a picture, each pressed, then taken back by the platform:
  // no handler runs, the button stands raised, and the next press clicks.
  for (const auto& [x, y, name] : {std::tuple{10, 70, "b1"}, std::tuple{10, 5, "low"}}) {
    SCOPED_TRACE(name);
    clicks.clear();
    app.mouseDown(*form, x, y);
    app.mouseCancel(*form);
    app.mouseUp(*form, x, y);
    EXPECT_TRUE(clicks.empty());
    EXPECT_FALSE(b1->pressedLook());
    app.advanceTo(ms(1000 + 1000 * (name[0] == 'l')));
    ui::click(app, *form, x, y);
    EXPECT_EQ(clicks, std::vector<std::string>{name});
  }
}

TEST_F(InputFixture, DoubleClickRule) {
  struct Case {
    const char* name;
    std::vector<std::pair<long long, std::pair<int, int>>> presses;  // time, point
    std::vector<std::string> expected;
  } cases[] = {
      {"second press of a pair runs no picture click", {{100, {10, 5}}, {300, {11, 6}}}, {"low"}},
      {"the press after a pair begins a new pair", {{100, {10, 5}}, {300, {10, 5}}, {500, {10, 5}}}, {"low", "low"}},
      {"too slow for a pair", {{100, {10, 5}}, {601, {10, 5}}}, {"low", "low"}},
      {"too far for a pair", {{100, {10, 5}}, {200, {13, 5}}}, {"low", "low"}},
      {"pairs span pictures of one window", {{100, {10, 19}}, {200, {10, 21}}}, {"low"}},
      {"buttons click on both presses", {{100, {10, 70}}, {200, {10, 70}}}, {"b1", "b1"}},
      {"a press on a button and one on a picture are no pair", {{100, {38, 61}}, {200, {38, 59}}}, {"b1", "low"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Scene f;
    f.low->SetBounds(0, 0, 50, 66);  // reach under the buttons for the last case
    f.low->Visible = true;
    for (const auto& [t, p] : c.presses) f.clickAt(p.first, p.second, t);
    EXPECT_EQ(f.clicks, c.expected);
  }
}

TEST_F(InputFixture, PointerShapeIsThatOfTheElementAPressWouldReach) {
  struct Case {
    int x, y;
    ui::Pointer shape;
  } cases[] = {{5, 5, ui::Pointer::Cross},  {45, 25, ui::Pointer::Arrow}, {150, 10, ui::Pointer::Arrow},
               {20, 70, ui::Pointer::Hand}, {10, 25, ui::Pointer::Cross}, {90, 90, ui::Pointer::Arrow}};
  for (const auto& c : cases) {
    app.mouseMove(*form, c.x, c.y);
    EXPECT_EQ(host.pointer, c.shape) << c.x << "," << c.y;
  }
  // A pointer standing still follows an element that moves away under it.
  app.mouseMove(*form, 5, 5);
  low->Left = 100;
  app.flush();
  EXPECT_EQ(host.pointer, ui::Pointer::Arrow);
}

TEST_F(InputFixture, KeyboardFocusMovesAmongButtonsInTabOrder) {
  EXPECT_EQ(form->focused(), b1);  // the first button on first activation
  struct Step {
    ui::Key key;
    bool shift;
    ui::Button* expected;
  } steps[] = {{ui::Key::Tab, false, b2},   {ui::Key::Tab, false, b1},  {ui::Key::Tab, true, b2},
               {ui::Key::Right, false, b1}, {ui::Key::Down, false, b2}, {ui::Key::Left, false, b1},
               {ui::Key::Up, false, b2}};
  for (const auto& s : steps) {
    app.keyDown(*form, s.key, s.shift);
    app.keyUp(*form, s.key);
    EXPECT_EQ(form->focused(), s.expected);
  }
  // Space presses on key-up, Enter at once.
  app.keyDown(*form, ui::Key::Space);
  EXPECT_TRUE(clicks.empty());
  EXPECT_TRUE(b2->pressedLook());
  app.keyUp(*form, ui::Key::Space);
  app.keyDown(*form, ui::Key::Enter);
  EXPECT_EQ(clicks, (std::vector<std::string>{"b2", "b2"}));
}

TEST_F(InputFixture, FocusReturnsToTheLastFocusedButtonOnReactivation) {
  ui::Form* other = nullptr;
  app.CreateForm(other);
  app.keyDown(*form, ui::Key::Tab);
  EXPECT_EQ(form->focused(), b2);
  other->Visible = true;
  EXPECT_EQ(app.activeForm(), other);
  app.activate(form);
  EXPECT_EQ(form->focused(), b2);
  // A hidden button gives the focus up; the next activation takes the first.
  app.activate(other);
  b2->Visible = false;
  app.activate(form);
  EXPECT_EQ(form->focused(), b1);
}

TEST_F(InputFixture, AHiddenWindowIsNeverActivated) {
  ui::Form* other = nullptr;
  app.CreateForm(other);
  other->Visible = true;
  other->Visible = false;
  EXPECT_EQ(app.activeForm(), form);
  // The window system's late report about the window just hidden.
  app.activate(other);
  EXPECT_EQ(app.activeForm(), form);
  app.activate(nullptr);
  EXPECT_EQ(app.activeForm(), nullptr);
}

TEST_F(InputFixture, HiddenWindowTakesNoPress) {
  form->Visible = false;
  app.mouseDown(*form, 10, 5);
  app.mouseUp(*form, 10, 5);
  EXPECT_TRUE(clicks.empty());
}

}  // namespace
