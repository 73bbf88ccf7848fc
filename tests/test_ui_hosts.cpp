// What the layer decides for every host: the decoration a window asks for,
// which window becomes active when the window system hands activation on,
// and the one queue of events: what a host hands in while the layer is
// inside a call (a handler, a window being shown, a platform message box
// with a nested event loop) is delivered when the call ends, in order.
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

// A host that hands events in from inside the layer's calls of it: while its
// error report shows (a platform message box with a nested event loop) and
// while it shows a window (a window system that reports activation and size
// before its call returns).
struct ReentrantHost : ui::HeadlessHost {
  std::function<void()> whileReporting, whileShowing;
  void reportError(const std::string& message) override {
    HeadlessHost::reportError(message);
    if (auto f = std::exchange(whileReporting, nullptr)) f();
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
  // What the host hands in during the call: clicks on "other" and "last",
  // in this order, then the call goes on ("back" in the log).
  auto twoClicks = [this] {
    ui::click(app, *form, 60, 10);
    ui::click(app, *form, 110, 10);
    EXPECT_TRUE(app.inCall());
    EXPECT_EQ(app.eventsWaiting(), 4u);
    log.push_back("back");
  };
  const struct {
    const char* call;
    int x;  // the click that makes the call
    std::function<void()> ReentrantHost::*hook;
    std::vector<std::string> want;
  } cases[] = {
      {"the report of a failed click", 10, &ReentrantHost::whileReporting, {"fails", "back", "other", "last"}},
      {"a handler showing a window", 160, &ReentrantHost::whileShowing, {"shows", "back", "shown", "other", "last"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    log.clear();
    second->Visible = false;
    host.*c.hook = twoClicks;
    ui::click(app, *form, c.x, 10);
    EXPECT_EQ(log, c.want);
    EXPECT_FALSE(app.inCall());
    EXPECT_EQ(app.eventsWaiting(), 0u);
  }
  // No capture is left behind: a later press and release clicks again.
  ui::click(app, *form, 60, 10);
  EXPECT_EQ(log.back(), "other");
}

TEST_F(Reentry, NoTickInsideACallAndAnEventsTicksComeBeforeIt) {
  // The report of the first tick's failure takes 250 ms of real time; the
  // host's nested loop passes and hands in a click that arrived at 350 ms.
  host.whileReporting = [this] {
    app.pass(ms(350));
    app.advanceTo(ms(350));
    EXPECT_EQ(log, std::vector<std::string>{"failing@100"});
    app.eventArrives(ms(350));
    app.mouseDown(*form, 60, 10);
    app.mouseUp(*form, 60, 10);
    log.push_back("closed");
  };
  app.runDueTimers(ms(100));
  // The other timer's tick at 100 ms ends the call; the click brings the
  // ticks due by its time (late: once each, at 350 ms) before it.
  const std::vector<std::string> want = {"failing@100", "closed",       "counting@100",
                                         "failing@350", "counting@350", "other"};
  EXPECT_EQ(log, want);
  EXPECT_EQ(failing->schedule().due, ms(400));
  EXPECT_EQ(counting->schedule().due, ms(400));
  EXPECT_EQ(host.errors.size(), 2u);
  app.pass(ms(350));
  EXPECT_EQ(log.size(), want.size());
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
  // The same report while the program runs: the click waits, then counts.
  h.whileReporting = [&] { ui::click(a, *f, 10, 10); };
  a.reportError("no timer");
  EXPECT_EQ(clicks, 1);
  h.whileReporting = [&] { ui::click(a, *f, 10, 10); };
  a.Terminate();
  a.reportError("no pictures");
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(a.eventsWaiting(), 0u);
}

}  // namespace
