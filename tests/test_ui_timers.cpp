// The timer service: rhythm, starting and stopping, ties, stalls, drift and
// its capacity.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/headless.h"

namespace {

using ui::ms;

struct TimerFixture : ::testing::Test {
  ui::HeadlessHost host;
  ui::Application app{host};
  ui::Form* form = nullptr;
  std::vector<std::string> log;

  void SetUp() override { app.CreateForm(form); }
  ui::Timer* make(const std::string& name, int interval, bool enabled = true) {
    auto* t = new ui::Timer(form, enabled, interval);
    t->OnTimer = [this, name](ui::Object*) { log.push_back(name + "@" + std::to_string(app.now() / 1000)); };
    return t;
  }
};

TEST_F(TimerFixture, TicksOncePerIntervalFromCreation) {
  make("a", 100);
  app.advanceTo(ms(350));
  EXPECT_EQ(log, (std::vector<std::string>{"a@100", "a@200", "a@300"}));
}

TEST_F(TimerFixture, EnablingAndDisablingFollowTheRules) {
  struct Case {
    const char* name;
    std::function<void(ui::Timer*)> at250;
    std::vector<std::string> expected;  // ticks up to 600 ms
  } cases[] = {
      {"enabling a stopped timer starts its interval afresh",
       [](ui::Timer* t) {
         t->Enabled = false;
         t->Enabled = true;
       },
       {"a@100", "a@200", "a@350", "a@450", "a@550"}},
      {"enabling a running timer changes nothing",
       [](ui::Timer* t) { t->Enabled = true; },
       {"a@100", "a@200", "a@300", "a@400", "a@500", "a@600"}},
      {"disabling stops every further tick", [](ui::Timer* t) { t->Enabled = false; }, {"a@100", "a@200"}},
      {"a new interval restarts a running timer", [](ui::Timer* t) { t->Interval = 200; }, {"a@100", "a@200", "a@450"}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    ui::HeadlessHost h;
    ui::Application a(h);
    ui::Form* f = nullptr;
    a.CreateForm(f);
    std::vector<std::string> got;
    auto* t = new ui::Timer(f, true, 100);
    t->OnTimer = [&](ui::Object*) { got.push_back("a@" + std::to_string(a.now() / 1000)); };
    a.advanceTo(ms(250));
    c.at250(t);
    a.advanceTo(ms(600));
    EXPECT_EQ(got, c.expected);
  }
}

TEST_F(TimerFixture, TicksDueTogetherComeInCreationOrder) {
  make("late", 300);
  make("early", 100);
  make("mid", 150);
  app.advanceTo(ms(300));
  EXPECT_EQ(log, (std::vector<std::string>{"early@100", "mid@150", "early@200", "late@300", "early@300", "mid@300"}));
}

TEST_F(TimerFixture, HandlerTimeIsTheDueTimeSoStartedTimersKeepExactSchedules) {
  ui::Timer* second = make("second", 1000, false);
  auto* first = new ui::Timer(form, true, 100);
  first->OnTimer = [&](ui::Object*) {
    first->Enabled = false;
    second->Enabled = true;
  };
  // A long jump of virtual time still delivers the first tick at 100 ms.
  app.advanceTo(ms(5000));
  EXPECT_EQ(log, (std::vector<std::string>{"second@1100", "second@2100", "second@3100", "second@4100"}));
}

TEST_F(TimerFixture, RealTimeStallGivesOneTickThenTheRhythmGoesOn) {
  make("a", 100);
  app.runDueTimers(ms(1050));  // the loop was held up for a second
  app.runDueTimers(ms(1100));
  app.runDueTimers(ms(1200));
  EXPECT_EQ(log, (std::vector<std::string>{"a@100", "a@1100", "a@1200"}));
}

TEST_F(TimerFixture, LateWakeUpsDoNotDrift) {
  ui::Timer* t = make("a", 100);
  // Each wake-up comes a few milliseconds late; the due times stay on the
  // ideal schedule of whole intervals from the start.
  for (int k = 1; k <= 50; ++k) {
    app.runDueTimers(ms(100 * k) + (k * 1237) % 4000);
    EXPECT_EQ(t->due, ms(100 * (k + 1)));
  }
  EXPECT_EQ(log.size(), 50u);
}

TEST_F(TimerFixture, CapacityFailureAtCreationAndInsideAHandler) {
  app.setTimerCapacity(2);
  make("a", 100);
  make("b", 100);
  // A third running timer cannot be had.
  EXPECT_THROW(make("c", 100), ui::Error);
  EXPECT_EQ(app.runningTimers(), 2);
  // Inside a handler the failure is reported and the loop goes on.
  ui::Timer* stopped = make("d", 100, false);
  auto* starter = new ui::Timer(form, false, 50);
  app.setTimerCapacity(3);
  starter->Enabled = true;
  starter->OnTimer = [&](ui::Object*) { stopped->Enabled = true; };
  app.advanceTo(ms(50));
  ASSERT_EQ(host.errors.size(), 1u);
  EXPECT_EQ(host.errors[0], "Not enough timers available");
  EXPECT_FALSE(stopped->Enabled);
  app.advanceTo(ms(200));
  EXPECT_EQ(log, (std::vector<std::string>{"a@100", "b@100", "a@200", "b@200"}));
}

}  // namespace
