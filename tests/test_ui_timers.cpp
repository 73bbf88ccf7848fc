// The timer service: rhythm, starting and stopping, ties, stalls, drift and
// its capacity.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support.h"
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
  // The late tick comes when the loop gets to it; the phase stays.
  EXPECT_EQ(log, (std::vector<std::string>{"a@1050", "a@1100", "a@1200"}));
}

// After the loop was held up (a suspended machine, a stopped process, a
// blocking dialog), timers that start each other give one tick, then their
// usual rhythm: a timer started by a late tick counts from the moment it was
// started, not from the missed due time. The real program runs on the real
// clock here: the loop wakes every 10 ms after the stall and paints each time.
TEST(RealTimeStall, TimersThatStartEachOtherDoNotReplayInABurst) {
  using testing_support::Program;
  using Log = std::vector<std::string>;
  // Logs each tick of a timer as NAME@MS, then runs its handler.
  const auto logTicks = [](Program& p, Log& log, ui::Timer* t, const std::string& name) {
    ui::NotifyEvent handler = t->OnTimer;
    t->OnTimer = [&p, &log, name, handler](ui::Object* s) {
      log.push_back(name + "@" + std::to_string(p.app.now() / 1000));
      if (handler) handler(s);
    };
  };
  struct Case {
    const char* name;
    long long stallFrom, stallTo, until;  // ms
    std::function<void(Program&, Log&)> arrange;
    // Called after every pass of the loop: what the player sees.
    std::function<void(Program&, Log&)> look;
    Log expected;
  } cases[] = {
      {"the pot's two timers after a 5.5 s stall at start-up",
       0,
       5500,
       7600,
       [&](Program& p, Log& log) {
         logTicks(p, log, Form1->Timer1, "Timer1");
         logTicks(p, log, Form1->Timer2, "Timer2");
       },
       nullptr,
       {"Timer1@5500", "Timer2@6500", "Timer1@7500"}},
      {"a chain of three one-shot timers",
       0,
       1000,
       1300,
       [&](Program& p, Log& log) {
         auto* a = new ui::Timer(Form3, true, 100);
         auto* b = new ui::Timer(Form3, false, 100);
         auto* c = new ui::Timer(Form3, false, 100);
         a->OnTimer = [a, b](ui::Object*) {
           a->Enabled = false;
           b->Enabled = true;
         };
         b->OnTimer = [b, c](ui::Object*) {
           b->Enabled = false;
           c->Enabled = true;
         };
         c->OnTimer = [c](ui::Object*) { c->Enabled = false; };
         logTicks(p, log, a, "a");
         logTicks(p, log, b, "b");
         logTicks(p, log, c, "c");
       },
       nullptr,
       {"a@1000", "b@1100", "c@1200"}},
      {"lane 1's catch return after a 1.2 s stall",
       300,
       2500,
       2700,
       [&](Program& p, Log& log) {
         // Lane 1's runner stands at 39 at 300 ms, inside its catch zone.
         p.click(*Form2, 39 + 30, 40);
         logTicks(p, log, Form2->Timer9, "Timer9");
       },
       [](Program& p, Log& log) {
         // The catch marker is seen for one mover interval, the runner
         // starting again from the left edge.
         const bool marker = Form2->Image12->Visible;
         const std::string seen = marker ? "marker shown" : "marker hidden";
         if (log.empty() || log.back().rfind("marker", 0) != 0 || log.back().rfind(seen, 0) != 0)
           log.push_back(seen + "@" + std::to_string(p.app.now() / 1000) + " runner " +
                         std::to_string(Form2->Image2->Left.get()));
       },
       {"marker hidden@300 runner 39", "Timer9@2500", "marker shown@2500 runner 0", "marker hidden@2600 runner 13"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Program p;
    Form2->Visible = true;
    Log log;
    p.at(c.stallFrom);
    c.arrange(p, log);
    if (c.look) c.look(p, log);
    for (long long t = c.stallTo; t <= c.until; t += 10) {
      p.app.pass(ms(t));
      if (c.look) c.look(p, log);
    }
    EXPECT_EQ(log, c.expected);
  }
}

TEST_F(TimerFixture, LateWakeUpsDoNotDrift) {
  ui::Timer* t = make("a", 100);
  // Each wake-up comes a few milliseconds late; the due times stay on the
  // ideal schedule of whole intervals from the start.
  for (int k = 1; k <= 50; ++k) {
    app.runDueTimers(ms(100 * k) + (k * 1237) % 4000);
    EXPECT_EQ(t->schedule().due, ms(100 * (k + 1)));
  }
  EXPECT_EQ(log.size(), 50u);
}

TEST_F(TimerFixture, CapacityFailureAtCreationAndInsideAHandler) {
  app.timers().setCapacity(2);
  make("a", 100);
  make("b", 100);
  // A third running timer cannot be had.
  EXPECT_THROW(make("c", 100), ui::Error);
  EXPECT_EQ(app.timers().running(), 2);
  // Inside a handler the failure is reported and the loop goes on.
  ui::Timer* stopped = make("d", 100, false);
  auto* starter = new ui::Timer(form, false, 50);
  app.timers().setCapacity(3);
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
