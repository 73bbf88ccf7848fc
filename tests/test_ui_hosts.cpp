// What the layer decides for every host: the decoration a window asks for,
// which window becomes active when the window system hands activation on,
// and the layer's state when a host's error report runs events of its own
// (a platform message box with a nested event loop).
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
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

TEST_F(Windows, AfterAHideTheWindowActiveLastBecomesActive) {
  // Activated in the order c, a, b: hiding b hands activation to a, which
  // was active before it, not to c, the last created.
  app.activate(c);
  app.activate(a);
  app.activate(b);
  b->Visible = false;
  EXPECT_EQ(app.activeForm(), a);
  a->Visible = false;
  EXPECT_EQ(app.activeForm(), c);
  c->Visible = false;
  EXPECT_EQ(app.activeForm(), nullptr);
  // The host heard of each choice, for a window system that leaves it to
  // the program (the web page).
  EXPECT_EQ(host.handedTo, (std::vector<ui::Form*>{a, c, nullptr}));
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

// A host whose error report runs events before it returns, as a platform
// message box does with its nested event loop.
struct ReentrantHost : ui::HeadlessHost {
  std::function<void()> whileReporting;
  void reportError(const std::string& message) override {
    HeadlessHost::reportError(message);
    if (auto f = std::exchange(whileReporting, nullptr)) f();
  }
};

struct Reentry : ::testing::Test {
  ReentrantHost host;
  ui::Application app{host};
  ui::Form* form = nullptr;
  ui::Button *fails = nullptr, *other = nullptr;
  ui::Timer *failing = nullptr, *counting = nullptr;
  std::vector<std::string> log;

  Reentry() {
    app.CreateForm(form);
    form->ClientWidth = 200;
    form->ClientHeight = 100;
    fails = new ui::Button(form);
    fails->SetBounds(0, 0, 50, 25);
    fails->OnClick = [this](ui::Object*) {
      log.push_back("fails");
      throw std::runtime_error("click");
    };
    other = new ui::Button(form);
    other->SetBounds(100, 0, 50, 25);
    other->OnClick = [this](ui::Object*) { log.push_back("other"); };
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

TEST_F(Reentry, TicksDeliveredDuringTheReportAreNotDeliveredAgain) {
  // The report of the first tick's failure takes 250 ms of real time, and
  // the host's nested loop passes as its own loop would.
  host.whileReporting = [this] { app.pass(ms(350)); };
  app.runDueTimers(ms(100));
  app.pass(ms(350));
  // The failing timer ticks at 100 ms; the nested pass delivers the tick of
  // the other that fell due then, late, and the failing timer's next, each
  // once, and keeps their rhythm; nothing is delivered again when the outer
  // delivery goes on.
  const std::vector<std::string> want = {"failing@100", "counting@350", "failing@350"};
  EXPECT_EQ(log, want);
  EXPECT_EQ(failing->schedule().due, ms(400));
  EXPECT_EQ(counting->schedule().due, ms(400));
  EXPECT_EQ(host.errors.size(), 2u);
}

TEST_F(Reentry, APressDuringTheReportOfAFailedClickIsAClickOfItsOwn) {
  failing->Enabled = false;
  counting->Enabled = false;
  host.whileReporting = [this] {
    ui::click(app, *form, 110, 10);
    form->Visible = false;
  };
  ui::click(app, *form, 10, 10);
  const std::vector<std::string> want = {"fails", "other"};
  EXPECT_EQ(log, want);
  EXPECT_EQ(host.errors, std::vector<std::string>{"click"});
  // No capture is left behind: a later press and release on the shown
  // window clicks again.
  form->Visible = true;
  ui::click(app, *form, 110, 10);
  EXPECT_EQ(log.back(), "other");
  EXPECT_EQ(log.size(), 3u);
}

}  // namespace
