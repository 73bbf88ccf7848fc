// What the layer decides for every host: the decoration a window asks for,
// which window becomes active when the window system hands activation on,
// the one queue of events: what a host hands in while the layer is inside a
// call (a handler, a window being shown) is delivered when the call ends, in
// order; and the error box: the ticks go on while it is open, and input on
// the program's windows is refused.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "ui/headless.h"

namespace {

using ui::ms;
using ui::TitleBox;

TEST(Decoration, FollowsBorderIconsAndSizeable) {
  using ui::biMaximize;
  using ui::biMinimize;
  using ui::biSystemMenu;
  const struct {
    unsigned icons;
    bool sizeable;
    ui::Decoration want;
  } cases[] = {
      // No system menu: caption only, whatever else is asked for.
      {0, true, {false, false, TitleBox::Absent, TitleBox::Absent, true}},
      {biMinimize | biMaximize, false, {false, false, TitleBox::Absent, TitleBox::Absent, false}},
      // The system menu alone: icon and close box.
      {biSystemMenu, true, {true, true, TitleBox::Absent, TitleBox::Absent, true}},
      // Either box brings both, the other greyed out.
      {biSystemMenu | biMinimize, true, {true, true, TitleBox::Enabled, TitleBox::Disabled, true}},
      {biSystemMenu | biMaximize, false, {true, true, TitleBox::Disabled, TitleBox::Enabled, false}},
      {biSystemMenu | biMinimize | biMaximize, true, {true, true, TitleBox::Enabled, TitleBox::Enabled, true}},
  };
  ui::HeadlessHost host;
  ui::Application app(host);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "BorderIcons " << c.icons << ", Sizeable " << c.sizeable);
    ui::Form f(app);
    f.BorderIcons = c.icons;
    f.Sizeable = c.sizeable;
    EXPECT_EQ(f.decoration(), c.want);
  }
}

// Three shown windows, created in the order a, b, c.
struct Windows : ::testing::Test {
  ui::HeadlessHost host;
  ui::Application app{host};
  ui::Form *a = nullptr, *b = nullptr, *c = nullptr;
  Windows() {
    app.CreateForm(a);
    app.CreateForm(b);
    app.CreateForm(c);
    for (ui::Form* f : {a, b, c}) f->Visible = true;
  }
};

// The one rule for both ways an active window goes away: the layer hands
// activation to the shown window active before it, and tells the host.
TEST_F(Windows, AfterAHideOrAMinimiseTheWindowActiveLastBecomesActive) {
  const std::pair<const char*, std::function<void(ui::Form&)>> ways[] = {
      {"hidden", [](ui::Form& f) { f.Visible = false; }},
      {"minimised", [&](ui::Form& f) { app.windowStateChanged(f, ui::WindowState::Minimized); }},
  };
  for (const auto& [how, away] : ways) {
    SCOPED_TRACE(how);
    for (ui::Form* f : {a, b, c}) {
      f->Visible = false;
      f->State = ui::WindowState::Normal;
      f->Visible = true;
    }
    host.handedTo.clear();
    // Activated in the order c, a, b: b going away hands activation to a,
    // which was active before it, not to c, the last created (and last
    // shown).
    app.activate(c);
    app.activate(a);
    app.activate(b);
    away(*b);
    EXPECT_EQ(app.activeForm(), a);
    away(*a);
    EXPECT_EQ(app.activeForm(), c);
    away(*c);
    EXPECT_EQ(app.activeForm(), nullptr);
    // The host heard of each choice, for a window system that leaves it to
    // the program (the web page).
    EXPECT_EQ(host.handedTo, (std::vector<ui::Form*>{a, c, nullptr}));
  }
}

TEST_F(Windows, AMinimisedWindowIsNeverActivated) {
  app.activate(a);
  app.activate(b);
  app.windowStateChanged(*a, ui::WindowState::Minimized);
  // Neither the window system's report nor a hand-over activates it.
  app.activate(a);
  EXPECT_EQ(app.activeForm(), b);
  b->Visible = false;
  EXPECT_EQ(app.activeForm(), c);
  // Shown again while minimised, it stays inactive.
  a->Visible = false;
  a->Visible = true;
  EXPECT_EQ(app.activeForm(), c);
}

// A host that hands events in from inside the layer's calls of it while it
// shows a window (a window system that reports activation and size before
// its call returns), and from inside its error box (a platform message box
// with a nested event loop, as on Windows, which is no call of the layer).
struct ReentrantHost : ui::HeadlessHost {
  std::function<void()> whileReporting, whileShowing;
  bool reportError(const std::string& message) override {
    const bool open = HeadlessHost::reportError(message);
    if (auto f = std::exchange(whileReporting, nullptr)) f();
    return open;
  }
  void showWindow(ui::Form& form) override {
    HeadlessHost::showWindow(form);
    if (auto f = std::exchange(whileShowing, nullptr)) f();
  }
};

struct Reentry : ::testing::Test {
  ReentrantHost host;
  ui::Application app{host};
  ui::Form *form = nullptr, *second = nullptr;
  ui::Button *fails = nullptr, *other = nullptr, *last = nullptr, *shows = nullptr;
  ui::Timer *failing = nullptr, *counting = nullptr;
  std::vector<std::string> log;

  ui::Button* button(int left, const std::string& name, std::function<void()> more = nullptr) {
    auto* b = new ui::Button(form);
    b->SetBounds(left, 0, 40, 25);
    b->OnClick = [this, name, more](ui::Object*) {
      log.push_back(name);
      if (more) more();
    };
    return b;
  }

  Reentry() {
    app.CreateForm(form);
    app.CreateForm(second);
    form->ClientWidth = 200;
    form->ClientHeight = 100;
    fails = button(0, "fails", [] { throw std::runtime_error("click"); });
    other = button(50, "other");
    last = button(100, "last");
    shows = button(150, "shows", [this] {
      second->Visible = true;
      log.push_back("shown");
    });
    // Two timers due at the same moments, the failing one first.
    failing = new ui::Timer(form, true, 100);
    failing->OnTimer = [this](ui::Object*) {
      log.push_back("failing@" + std::to_string(app.now() / 1000));
      throw std::runtime_error("tick");
    };
    counting = new ui::Timer(form, true, 100);
    counting->OnTimer = [this](ui::Object*) { log.push_back("counting@" + std::to_string(app.now() / 1000)); };
    form->Visible = true;
    app.flush();
  }
};

TEST_F(Reentry, EventsHandedInDuringACallAreDeliveredWhenItEnds) {
  failing->Enabled = false;
  counting->Enabled = false;
  // What the window system hands in while a handler shows a window: clicks
  // on "other" and "last", in this order, then the call goes on ("back").
  host.whileShowing = [this] {
    ui::click(app, *form, 60, 10);
    ui::click(app, *form, 110, 10);
    EXPECT_TRUE(app.inCall());
    EXPECT_EQ(app.eventsWaiting(), 4u);
    log.push_back("back");
  };
  ui::click(app, *form, 160, 10);
  EXPECT_EQ(log, (std::vector<std::string>{"shows", "back", "shown", "other", "last"}));
  EXPECT_FALSE(app.inCall());
  EXPECT_EQ(app.eventsWaiting(), 0u);
  // No capture is left behind: a later press and release clicks again.
  ui::click(app, *form, 60, 10);
  EXPECT_EQ(log.back(), "other");
}

// The error box, on a host whose box returns at once (the desktop's, the
// page's) and on one whose box runs a loop of its own until it is closed
// (Windows'): while it is open the ticks go on and the windows are painted,
// a failure is not shown again, and the presses and keys on the program's
// windows are refused, never delivered later; a press held when the failure
// came ends without a click.
TEST_F(Reentry, WhileTheErrorBoxIsOpenTicksGoOnAndInputIsRefused) {
  for (const bool blocking : {false, true}) {
    SCOPED_TRACE(blocking ? "a box with a loop of its own" : "a box that returns at once");
    ReentrantHost h;
    ui::Application a(h);
    ui::Form* f = nullptr;
    a.CreateForm(f);
    f->ClientWidth = 200;
    f->ClientHeight = 100;
    std::vector<std::string> events;
    // "other" has the focus: Space clicks it.
    auto* other = new ui::Button(f);
    other->SetBounds(50, 0, 40, 25);
    other->OnClick = [&](ui::Object*) { events.push_back("other"); };
    auto* shown = new ui::Button(f);  // its caption shows the last tick
    shown->SetBounds(0, 0, 40, 25);
    auto* ticking = new ui::Timer(f, true, 100);
    ticking->OnTimer = [&](ui::Object*) {
      events.push_back("tick@" + std::to_string(a.now() / 1000));
      shown->Caption = std::to_string(a.now() / 1000);
    };
    // Fails on its tick at 100 ms and on every one after.
    auto* failing = new ui::Timer(f, true, 100);
    failing->OnTimer = [&](ui::Object*) { throw std::runtime_error("tick"); };
    f->Visible = true;
    a.flush();
    ASSERT_EQ(f->focused(), other);
    // A press on "other" is held when the failure comes.
    a.eventArrives(ms(50));
    a.mouseDown(*f, 60, 10);
    // While the box is open: a pass at 250 ms and one at 450 ms; a click
    // and a key in between.
    int presentsBefore = 0;
    auto whileOpen = [&] {
      EXPECT_TRUE(a.errorBoxOpen());
      EXPECT_FALSE(a.inCall());
      presentsBefore = h.presents;
      a.pass(ms(250));
      a.eventArrives(ms(300));
      a.mouseUp(*f, 60, 10);
      ui::click(a, *f, 60, 10);
      a.keyDown(*f, ui::Key::Space);
      a.keyUp(*f, ui::Key::Space);
      a.pass(ms(450));
      EXPECT_GT(h.presents, presentsBefore);
      EXPECT_EQ(a.eventsWaiting(), 0u);
    };
    if (blocking) {
      h.whileReporting = whileOpen;
    } else {
      h.keepBoxOpen = true;
    }
    a.pass(ms(100));
    if (!blocking) {
      whileOpen();
      a.errorBoxClosed();
    }
    EXPECT_FALSE(a.errorBoxOpen());
    // Late ticks come once, at the time passed in (the loop's rule).
    EXPECT_EQ(events, (std::vector<std::string>{"tick@100", "tick@250", "tick@300", "tick@450"}));
    EXPECT_EQ(shown->Caption.get(), "450");
    EXPECT_EQ(h.errors, std::vector<std::string>{"tick"});
    // Nothing is delivered after the box: a pass without ticks due.
    a.pass(ms(450));
    EXPECT_EQ(events.size(), 4u);
    // The next failure opens a box again; once closed, presses count again.
    h.keepBoxOpen = false;
    a.pass(ms(500));
    EXPECT_EQ(h.errors.size(), 2u);
    failing->Enabled = false;
    ui::click(a, *f, 60, 10);
    EXPECT_EQ(events.back(), "other");
  }
}

TEST_F(Reentry, ATickThatFailsShowsItsBoxAfterTheTicksDueWithIt) {
  // The first tick's failure at 100 ms: the other timer's tick due at the
  // same moment comes first, the box opens when the call has ended, and a
  // click that the window system handed in during the call is refused.
  host.whileReporting = [this] {
    log.push_back("box");
    app.pass(ms(350));
  };
  counting->OnTimer = [this](ui::Object*) {
    log.push_back("counting@" + std::to_string(app.now() / 1000));
    if (app.now() == ms(100)) ui::click(app, *form, 60, 10);
  };
  app.runDueTimers(ms(100));
  const std::vector<std::string> want = {"failing@100", "counting@100", "box", "failing@350", "counting@350"};
  EXPECT_EQ(log, want);
  EXPECT_EQ(failing->schedule().due, ms(400));
  EXPECT_EQ(counting->schedule().due, ms(400));
  EXPECT_EQ(host.errors.size(), 1u);
  EXPECT_EQ(app.eventsWaiting(), 0u);
}

TEST_F(Reentry, WhatTheWindowSystemReportsWhileShowingComesAfterTheShow) {
  failing->Enabled = false;
  counting->Enabled = false;
  // The window system activates the other window and makes the shown one
  // larger before its call returns: the layer first makes the shown window
  // active, as it does for every window shown, then takes the reports.
  host.whileShowing = [this] {
    app.activate(form);
    app.windowResized(*second, 300, 200);
    EXPECT_EQ(app.activeForm(), form);
    EXPECT_NE(second->ClientWidth, 300);
  };
  second->Visible = true;
  EXPECT_EQ(app.activeForm(), form);
  EXPECT_EQ(second->ClientWidth, 300);
  EXPECT_EQ(second->ClientHeight, 200);
}

TEST(Queue, NothingWaitingIsDeliveredOnceTheProgramHasEnded) {
  // A failure at the start ends the program before it is reported: what
  // arrives while the report shows reaches no window.
  ReentrantHost h;
  ui::Application a(h);
  ui::Form* f = nullptr;
  a.CreateForm(f);
  f->ClientWidth = 100;
  f->ClientHeight = 50;
  f->Visible = true;
  int clicks = 0;
  auto* b = new ui::Button(f);
  b->SetBounds(0, 0, 40, 25);
  b->OnClick = [&](ui::Object*) { ++clicks; };
  // The same report while the program runs: the click during the box is
  // refused; one after it counts.
  h.whileReporting = [&] { ui::click(a, *f, 10, 10); };
  a.reportError("no timer");
  EXPECT_EQ(clicks, 0);
  ui::click(a, *f, 10, 10);
  EXPECT_EQ(clicks, 1);
  h.whileReporting = [&] { ui::click(a, *f, 10, 10); };
  a.Terminate();
  a.reportError("no pictures");
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(a.eventsWaiting(), 0u);
}

}  // namespace
