// The game board and its four runner lanes, played headless on the virtual
// clock from the program's start: the first hunt left alone, the catch zones
// of each lane, what a press on the board reaches, and what the board shows.
// Ticks of timers due at the same moment come in the timers' creation order
// (lane 1's mover first, the escape returns after the movers).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "game/builtin_pictures.h"
#include "support.h"
#include "ui/headless.h"

namespace {

using testing_support::Program;

// One lane's elements, and a point inside its runner's drawing, given from
// the runner's left and in board rows.
struct Lane {
  ui::Image* runner;
  ui::Image* catchMarker;
  ui::Image* escapeMarker;
  ui::Timer* mover;
  int dx, y;
};

// The program started at time 0 and the board shown at once by "DO TOHO!"
// on the welcome window: no press reaches a hidden board.
struct Game {
  Program p;
  TForm2& b = *Form2;

  Game() {
    p.click(*Form1, 264, 148);
    EXPECT_TRUE(b.Visible.get());
  }

  Lane lane(int n) const {
    switch (n) {
      case 1:
        return {b.Image2, b.Image12, b.Image4, b.Timer1, 40, 40};
      case 2:
        return {b.Image3, b.Image14, b.Image13, b.Timer2, 50, 110};
      case 3:
        return {b.Image15, b.Image18, b.Image17, b.Timer3, 50, 190};
      default:
        return {b.Image16, b.Image19, b.Image20, b.Timer4, 70, 270};
    }
  }

  void clickRunner(int n) {
    const Lane l = lane(n);
    p.click(b, l.runner->Left + l.dx, l.y);
  }

  // "1234" with '-' for each hidden runner.
  std::string runnersShown() const {
    std::string s;
    for (int n = 1; n <= 4; ++n) s += lane(n).runner->Visible ? char('0' + n) : '-';
    return s;
  }
  std::string escapeMarkersShown() const {
    std::string s;
    for (int n = 1; n <= 4; ++n) s += lane(n).escapeMarker->Visible ? char('0' + n) : '-';
    return s;
  }
  // Whether each of Timer1 to Timer12 runs.
  std::array<bool, 12> timerFlags() const {
    const auto timers = b.timers();
    std::array<bool, 12> on{};
    for (std::size_t i = 0; i < 12; ++i) on[i] = timers[i]->Enabled;
    return on;
  }
  // The numbers of the running timers, "1,2,3,4".
  std::string timersRunning() const {
    const std::array<bool, 12> on = timerFlags();
    std::string s;
    for (int i = 0; i < 12; ++i) {
      if (!on[i]) continue;
      if (!s.empty()) s += ',';
      s += std::to_string(i + 1);
    }
    return s;
  }
  std::string chances() const { return b.Label2->Caption.get(); }
};

struct LaneBoard : ::testing::Test, Game {};

// A key-colour pixel of a runner's picture, the one nearest the middle of
// its box, as a board point inside the client area and above `maxRow`.
struct Spot {
  int x = -1, y = -1;
};
Spot seeThroughPixel(const ui::Image& im, int maxRow = 1 << 20) {
  const ui::Bitmap& bm = *im.Picture.get();
  const int cx = im.Width / 2, cy = im.Height / 2;
  Spot best;
  int bestDistance = 1 << 30;
  for (int by = 0; by < std::min(bm.height(), im.Height.get()); ++by)
    for (int bx = 0; bx < std::min(bm.width(), im.Width.get()); ++bx) {
      const int x = im.Left + bx, y = im.Top + by;
      if (x < 0 || x >= 480 || y > maxRow || bm.pixel(bx, by) != bm.keyPixel()) continue;
      const int d = (bx - cx) * (bx - cx) + (by - cy) * (by - cy);
      if (d < bestDistance) {
        bestDistance = d;
        best = {x, y};
      }
    }
  return best;
}

// --- The first hunt left alone -------------------------------------------

TEST_F(LaneBoard, FirstHuntLeftAloneRunsOnEscapesUntilTheEleventhLostChance) {
  // Runners step +13, -14, -12, +17 every 100 ms from 0, 392, 376, 0. Lanes
  // 3 and 4 make an escape return at 1 s without having escaped. Escapes:
  // lane 2 at 2.8 s, lane 1 at 3.1 s, lane 4 at 3.4 s, lane 3 at 4.3 s, each
  // followed by its return 1 s later, and from then on every 3.8, 4.1, 3.4
  // and 4.3 s. A runner keeps the left of its escape (403, 0, -4, 408),
  // hidden, until its return. The chance label follows on lane 1's ticks.
  struct Moment {
    long long t;
    int lost;
    int left[4];
    const char* runners;
    const char* escapeMarkers;
    const char* timers;
    const char* chances;
  } moments[] = {
      {0, 0, {0, 392, 376, 0}, "1234", "----", "1,2,3,4,7,8,11,12", ""},
      {99, 0, {0, 392, 376, 0}, "1234", "----", "1,2,3,4,7,8,11,12", ""},
      // The first movers' ticks stop the catch returns of lanes 3 and 4.
      {100, 0, {13, 378, 364, 17}, "1234", "----", "1,2,3,4,7,8", "Šance: 10"},
      {999, 0, {117, 266, 268, 153}, "1234", "----", "1,2,3,4,7,8", "Šance: 10"},
      // Lanes 3 and 4 return to 392 and 0 with their escape markers.
      {1000, 0, {130, 252, 392, 0}, "1234", "--34", "1,2,3,4", "Šance: 10"},
      {2799, 0, {351, 14, 188, 289}, "1234", "--34", "1,2,3,4", "Šance: 10"},
      {2800, 1, {364, 0, 176, 306}, "1-34", "--34", "1,3,4,6", "Šance: 10"},
      {3099, 1, {390, 0, 152, 340}, "1-34", "--34", "1,3,4,6", "Šance: 9"},
      // Lane 1 escapes on its own tick: the status step before it saw 1.
      {3100, 2, {403, 0, 140, 357}, "--34", "--34", "3,4,5,6", "Šance: 9"},
      {3399, 2, {403, 0, 116, 391}, "--34", "--34", "3,4,5,6", "Šance: 9"},
      {3400, 3, {403, 0, 104, 408}, "--3-", "--34", "3,5,6,8", "Šance: 9"},
      {3799, 3, {403, 0, 68, 408}, "--3-", "--34", "3,5,6,8", "Šance: 9"},
      {3800, 3, {403, 392, 56, 408}, "-23-", "-234", "2,3,5,8", "Šance: 9"},
      {4099, 3, {403, 364, 32, 408}, "-23-", "-234", "2,3,5,8", "Šance: 9"},
      {4100, 3, {0, 350, 20, 408}, "123-", "1234", "1,2,3,8", "Šance: 9"},
      {4200, 3, {13, 336, 8, 408}, "123-", "1234", "1,2,3,8", "Šance: 7"},
      {4300, 4, {26, 322, -4, 408}, "12--", "1234", "1,2,7,8", "Šance: 7"},
      {4399, 4, {26, 322, -4, 408}, "12--", "1234", "1,2,7,8", "Šance: 7"},
      {4400, 4, {39, 308, -4, 0}, "12-4", "1234", "1,2,4,7", "Šance: 6"},
      // After 5 s: lanes 1, 2 and 4 moving, lane 3 escaped, every marker up.
      {5000, 4, {117, 224, -4, 102}, "12-4", "1234", "1,2,4,7", "Šance: 6"},
      {5299, 4, {143, 196, -4, 136}, "12-4", "1234", "1,2,4,7", "Šance: 6"},
      {5300, 4, {156, 182, 392, 153}, "1234", "1234", "1,2,3,4", "Šance: 6"},
      {6600, 5, {325, 0, 236, 374}, "1-34", "1234", "1,3,4,6", "Šance: 6"},
      {6800, 6, {351, 0, 212, 408}, "1-3-", "1234", "1,3,6,8", "Šance: 5"},
      {7200, 7, {403, 0, 164, 408}, "--3-", "1234", "3,5,6,8", "Šance: 4"},
      {7600, 7, {403, 392, 116, 408}, "-23-", "1234", "2,3,5,8", "Šance: 4"},
      {7800, 7, {403, 364, 92, 0}, "-234", "1234", "2,3,4,5", "Šance: 4"},
      {8200, 7, {0, 308, 44, 68}, "1234", "1234", "1,2,3,4", "Šance: 4"},
      {8600, 8, {52, 252, -4, 136}, "12-4", "1234", "1,2,4,7", "Šance: 3"},
      {9600, 8, {182, 112, 392, 306}, "1234", "1234", "1,2,3,4", "Šance: 2"},
      {10200, 9, {260, 28, 320, 408}, "123-", "1234", "1,2,3,8", "Šance: 2"},
      {10400, 10, {286, 0, 296, 408}, "1-3-", "1234", "1,3,6,8", "Šance: 1"},
      {10500, 10, {299, 0, 284, 408}, "1-3-", "1234", "1,3,6,8", "Šance: 0"},
      {11299, 10, {390, 0, 200, 0}, "1-34", "1234", "1,3,4,6", "Šance: 0"},
      // The eleventh, by lane 1's own escape; lanes 3 and 4 stop on their
      // ticks right after it, lane 2 after its return.
      {11300, 11, {403, 0, 188, 17}, "----", "1234", "5,6", "Šance: 0"},
      {11400, 11, {403, 392, 188, 17}, "-2--", "1234", "2,5", "Šance: 0"},
      {11500, 11, {403, 378, 188, 17}, "----", "1234", "5", "Šance: 0"},
      {12299, 11, {403, 378, 188, 17}, "----", "1234", "5", "Šance: 0"},
      // Lane 1's escape return, then the status step that declares the loss
      // and the motion step that moves the hidden runner to 13.
      {12300, 11, {0, 378, 188, 17}, "1---", "1234", "1", "Šance: 0"},
      {12399, 11, {0, 378, 188, 17}, "1---", "1234", "1", "Šance: 0"},
      {12400, 11, {13, 378, 188, 17}, "----", "1234", "", "Jste ve školní polívce!"},
      {60000, 11, {13, 378, 188, 17}, "----", "1234", "", "Jste ve školní polívce!"},
  };
  for (const Moment& m : moments) {
    p.at(m.t);
    SCOPED_TRACE("t=" + std::to_string(m.t));
    EXPECT_EQ(Catches, 0);
    EXPECT_EQ(LostChances, m.lost);
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(lane(n).runner->Left.get(), m.left[n - 1]) << "lane " << n;
    EXPECT_EQ(runnersShown(), m.runners);
    EXPECT_EQ(escapeMarkersShown(), m.escapeMarkers);
    EXPECT_EQ(timersRunning(), m.timers);
    EXPECT_EQ(chances(), m.chances);
    const bool over = m.t >= 12400;
    EXPECT_EQ(b.Image21->Visible.get(), over);
    EXPECT_EQ(b.Label2->Visible.get(), !over);
    EXPECT_EQ(b.Label1->Caption.get(), over ? "Neujali jste se. Jako zásobovač tedy ne." : "");
    for (ui::Image* marker : {b.Image12, b.Image14, b.Image18, b.Image19}) EXPECT_FALSE(marker->Visible.get());
  }
}

// --- Clicks on the runners: the lane table ---------------------------------

enum class Outcome {
  Catch,    // a catch
  Lost,     // a lost chance, the runner runs on
  LostOff,  // lane 1 below 35: a lost chance, and the runner leaves the lane
};

struct ClickCase {
  int lane;
  long long t;  // between two ticks
  int left;     // the runner's left then, from its step table
  Outcome outcome;
};

std::string describe(const ClickCase& c) {
  return "lane " + std::to_string(c.lane) + " clicked at t=" + std::to_string(c.t) + ", left " + std::to_string(c.left);
}

// Checks one click by the lane table, the runner already at c.left.
void checkClick(Game& f, const ClickCase& c) {
  const Lane l = f.lane(c.lane);
  ASSERT_EQ(l.runner->Left.get(), c.left);
  ASSERT_TRUE(l.runner->Visible.get());
  const int catches = Catches, lost = LostChances;
  const int markerBefore = l.catchMarker->Left;
  const std::string chancesBefore = "Šance: " + std::to_string(10 - lost);
  const std::string labelBefore = f.chances();
  std::array<bool, 12> timers = f.timerFlags();
  f.clickRunner(c.lane);

  EXPECT_EQ(Catches, catches + (c.outcome == Outcome::Catch ? 1 : 0));
  EXPECT_EQ(LostChances, lost + (c.outcome == Outcome::Catch ? 0 : 1));
  EXPECT_EQ(l.runner->Left.get(), c.left);
  if (c.lane == 1) {
    // Lane 1 writes the chances left before the click counts; below 200 the
    // runner leaves the lane and the catch marker waits, hidden, for the
    // catch return.
    EXPECT_EQ(f.chances(), chancesBefore);
    EXPECT_EQ(l.catchMarker->Left.get(), c.left);
    EXPECT_FALSE(l.catchMarker->Visible.get());
    // Off the lane: the mover Timer1 stops and the catch return Timer9
    // starts; no other timer changes.
    const bool off = c.outcome != Outcome::Lost;
    EXPECT_EQ(l.runner->Visible.get(), !off);
    if (off) {
      timers[0] = false;
      timers[8] = true;
    }
  } else {
    // Lanes 2 to 4: a catch hides the runner and shows the catch marker in
    // its place; no timer and no label changes.
    const bool caught = c.outcome == Outcome::Catch;
    EXPECT_EQ(l.runner->Visible.get(), !caught);
    EXPECT_EQ(l.catchMarker->Visible.get(), caught);
    EXPECT_EQ(l.catchMarker->Left.get(), caught ? c.left : markerBefore);
    EXPECT_EQ(f.chances(), labelBefore);
    EXPECT_TRUE(l.mover->Enabled.get());
  }
  EXPECT_EQ(f.timerFlags(), timers);
}

TEST(LaneTable, EachLaneCountsAClickByTheRunnersLeftAgainstItsCatchZone) {
  // Zones: lane 1 from 35 to 199, lanes 2 and 3 from 200 to 369, lane 4
  // from 36 to 200. Lefts reached in play, one per tick (lane 3 steps from
  // 376 until its return to 392 at 1 s; lane 4 returns to 0 at 1 s).
  const ClickCase cases[] = {
      {1, 50, 0, Outcome::LostOff},   {1, 150, 13, Outcome::LostOff}, {1, 250, 26, Outcome::LostOff},
      {1, 350, 39, Outcome::Catch},   {1, 1550, 195, Outcome::Catch}, {1, 1650, 208, Outcome::Lost},
      {1, 2850, 364, Outcome::Lost},  {1, 3050, 390, Outcome::Lost},  {2, 50, 392, Outcome::Lost},
      {2, 150, 378, Outcome::Lost},   {2, 250, 364, Outcome::Catch},  {2, 1350, 210, Outcome::Catch},
      {2, 1450, 196, Outcome::Lost},  {2, 2750, 14, Outcome::Lost},   {3, 50, 376, Outcome::Lost},
      {3, 150, 364, Outcome::Catch},  {3, 950, 268, Outcome::Catch},  {3, 1050, 392, Outcome::Lost},
      {3, 1150, 380, Outcome::Lost},  {3, 1250, 368, Outcome::Catch}, {3, 2650, 200, Outcome::Catch},
      {3, 2750, 188, Outcome::Lost},  {4, 50, 0, Outcome::Lost},      {4, 150, 17, Outcome::Lost},
      {4, 250, 34, Outcome::Lost},    {4, 350, 51, Outcome::Catch},   {4, 950, 153, Outcome::Catch},
      {4, 1050, 0, Outcome::Lost},    {4, 1250, 34, Outcome::Lost},   {4, 1350, 51, Outcome::Catch},
      {4, 2150, 187, Outcome::Catch}, {4, 2250, 204, Outcome::Lost},
  };
  for (const ClickCase& c : cases) {
    SCOPED_TRACE(describe(c));
    Game f;
    f.p.at(c.t);
    checkClick(f, c);
  }
}

TEST(LaneTable, ZoneEdgesThatNoRunnerReachesInPlayFollowTheSameRule) {
  // No runner ever stands on these lefts; the rule decides them all the same.
  const ClickCase cases[] = {
      {1, 50, 34, Outcome::LostOff}, {1, 50, 35, Outcome::Catch},  {1, 50, 199, Outcome::Catch},
      {1, 50, 200, Outcome::Lost},   {2, 50, 199, Outcome::Lost},  {2, 50, 200, Outcome::Catch},
      {2, 50, 369, Outcome::Catch},  {2, 50, 370, Outcome::Lost},  {3, 50, 199, Outcome::Lost},
      {3, 50, 369, Outcome::Catch},  {3, 50, 370, Outcome::Lost},  {4, 50, 35, Outcome::Lost},
      {4, 50, 36, Outcome::Catch},   {4, 50, 200, Outcome::Catch}, {4, 50, 201, Outcome::Lost},
  };
  for (const ClickCase& c : cases) {
    SCOPED_TRACE(describe(c));
    Game f;
    f.p.at(c.t);
    f.lane(c.lane).runner->Left = c.left;
    checkClick(f, c);
  }
}

TEST(LaneTable, LaneOneComesBackOneSecondAfterAClickThatTookItOffTheLane) {
  // One second after the click the catch marker shows at the clicked left
  // and the runner at 0; on the next mover tick, 100 ms later, the marker
  // goes and the runner steps to 13. Until then the chance label keeps what
  // the click wrote.
  const ClickCase cases[] = {
      {1, 50, 0, Outcome::LostOff}, {1, 150, 13, Outcome::LostOff}, {1, 250, 26, Outcome::LostOff},
      {1, 350, 39, Outcome::Catch}, {1, 1550, 195, Outcome::Catch},
  };
  for (const ClickCase& c : cases) {
    SCOPED_TRACE(describe(c));
    Game f;
    f.p.at(c.t);
    checkClick(f, c);
    const std::string written = f.chances();
    const int catches = Catches, lost = LostChances;

    f.p.at(c.t + 999);
    EXPECT_FALSE(f.b.Image2->Visible.get());
    EXPECT_FALSE(f.b.Image12->Visible.get());
    EXPECT_EQ(f.b.Image2->Left.get(), c.left);

    f.p.at(c.t + 1000);
    EXPECT_TRUE(f.b.Image12->Visible.get());
    EXPECT_EQ(f.b.Image12->Left.get(), c.left);
    EXPECT_TRUE(f.b.Image2->Visible.get());
    EXPECT_EQ(f.b.Image2->Left.get(), 0);
    EXPECT_TRUE(f.b.Timer1->Enabled.get());
    EXPECT_TRUE(f.b.Timer9->Enabled.get());

    f.p.at(c.t + 1099);
    EXPECT_TRUE(f.b.Image12->Visible.get());
    EXPECT_EQ(f.b.Image2->Left.get(), 0);
    EXPECT_EQ(f.chances(), written);

    f.p.at(c.t + 1100);
    EXPECT_FALSE(f.b.Image12->Visible.get());
    EXPECT_TRUE(f.b.Image2->Visible.get());
    EXPECT_EQ(f.b.Image2->Left.get(), 13);
    EXPECT_FALSE(f.b.Timer9->Enabled.get());
    EXPECT_EQ(f.chances(), "Šance: " + std::to_string(10 - lost));
    // The return itself counts nothing.
    EXPECT_EQ(Catches, catches);
    EXPECT_EQ(LostChances, lost);
  }
}

TEST_F(LaneBoard, LaneOneWritesTheChancesLeftBeforeTheClickCounts) {
  // Lane 2 escapes at 2.8 s, right after lane 1's status step wrote 10.
  p.at(2850);
  ASSERT_EQ(LostChances, 1);
  ASSERT_EQ(chances(), "Šance: 10");
  checkClick(*this, {1, 2850, 364, Outcome::Lost});
  EXPECT_EQ(chances(), "Šance: 9");
  EXPECT_EQ(LostChances, 2);
  // The next status step writes the count after the click.
  p.at(2900);
  EXPECT_EQ(chances(), "Šance: 8");
}

TEST_F(LaneBoard, ACaughtRunnerOfLanesTwoToFourStepsOnHiddenAndEscapesAtItsWall) {
  // Lane 2 caught at 210 (13th tick): 15 ticks later it reaches 0, which
  // costs a chance; one second after that it shows at 392 with its escape
  // marker. The catch marker is hidden by the first tick after the catch.
  p.at(1350);
  checkClick(*this, {2, 1350, 210, Outcome::Catch});
  p.at(1399);
  EXPECT_TRUE(b.Image14->Visible.get());
  p.at(1400);
  EXPECT_FALSE(b.Image14->Visible.get());
  EXPECT_FALSE(b.Image3->Visible.get());
  EXPECT_EQ(b.Image3->Left.get(), 196);
  p.at(2799);
  EXPECT_EQ(b.Image3->Left.get(), 14);
  EXPECT_EQ(LostChances, 0);
  p.at(2800);
  EXPECT_EQ(b.Image3->Left.get(), 0);
  EXPECT_EQ(LostChances, 1);
  EXPECT_TRUE(b.Timer6->Enabled.get());
  EXPECT_FALSE(b.Timer2->Enabled.get());
  p.at(3799);
  EXPECT_FALSE(b.Image3->Visible.get());
  EXPECT_FALSE(b.Image13->Visible.get());
  p.at(3800);
  EXPECT_TRUE(b.Image3->Visible.get());
  EXPECT_EQ(b.Image3->Left.get(), 392);
  EXPECT_TRUE(b.Image13->Visible.get());
  EXPECT_EQ(Catches, 1);
}

// --- What a press reaches ----------------------------------------------------

TEST(LaneTable, SeeThroughAndUndrawnPartsOfARunnersBoxTakeThePress) {
  // Each runner in its catch zone; the press lands where its picture draws
  // nothing, and the catch shows that it reached the runner.
  struct Case {
    int lane;
    long long t;
    int left;
    int x, y;  // -1: a key-colour pixel of the runner, found in its picture
    const char* where;
  } cases[] = {
      {1, 350, 39, 79, 78, "lane 1, rows below the picture"},
      {1, 350, 39, -1, -1, "lane 1, key colour"},
      {2, 250, 364, 466, 110, "lane 2, columns right of the picture"},
      {2, 250, 364, 420, 152, "lane 2, the row below the picture"},
      {2, 250, 364, -1, -1, "lane 2, key colour"},
      {3, 150, 364, 414, 228, "lane 3, rows below the picture"},
      {3, 150, 364, -1, -1, "lane 3, key colour"},
      {4, 350, 51, 196, 260, "lane 4, columns right of the picture"},
      {4, 350, 51, 121, 294, "lane 4, rows below the picture"},
      {4, 350, 51, -1, -1, "lane 4, key colour"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    Game f;
    f.p.at(c.t);
    const Lane l = f.lane(c.lane);
    ASSERT_EQ(l.runner->Left.get(), c.left);
    int x = c.x, y = c.y;
    if (x < 0) {
      // Lane 1 keeps above the rows it shares with lane 2's runner.
      const Spot s = seeThroughPixel(*l.runner, c.lane == 1 ? 71 : 1 << 20);
      ASSERT_GE(s.x, 0) << "no key-colour pixel in the picture";
      x = s.x;
      y = s.y;
    }
    f.p.click(f.b, x, y);
    EXPECT_EQ(Catches, 1) << x << "," << y;
    EXPECT_EQ(LostChances, 0);
    EXPECT_FALSE(l.runner->Visible.get());
  }
}

TEST(LaneTable, InTheRowsTheyShareLaneTwosRunnerLiesAboveLaneOnes) {
  // At 1.25 s lane 1 stands at 156 (box x 156-244, rows 8-80) and lane 2 at
  // 224 (x 224-328, rows 72-152); both lefts are catches.
  struct Case {
    int x, y;
    int caughtLane;
  } cases[] = {{230, 71, 1}, {230, 72, 2}, {240, 76, 2}, {244, 80, 2}, {230, 81, 2}, {200, 76, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    Game f;
    f.p.at(1250);
    ASSERT_EQ(f.b.Image2->Left.get(), 156);
    ASSERT_EQ(f.b.Image3->Left.get(), 224);
    f.p.click(f.b, c.x, c.y);
    EXPECT_EQ(Catches, 1);
    EXPECT_EQ(f.b.Image2->Visible.get(), c.caughtLane != 1);
    EXPECT_EQ(f.b.Image3->Visible.get(), c.caughtLane != 2);
    EXPECT_EQ(f.b.Image14->Visible.get(), c.caughtLane == 2);
  }
}

TEST(LaneTable, AShownMarkerOverARunnerTakesThePressAndCountsNothing) {
  // Each escape marker, once shown, covers its runner only outside the catch
  // zone; lane 2's catch marker covers lane 1's runner in their shared rows.
  // A press on the marker counts nothing and the pointer there is the arrow;
  // beside it the runner itself is reached.
  struct Case {
    long long t;
    int lane;
    int left;
    ui::Image* TForm2::*marker;
    int markerX, markerY;
    int runnerX, runnerY;
    Outcome outcome;  // of the press on the runner beside the marker
  } cases[] = {
      // Lane 1 at 273 (after its return at 4.1 s) under "Cha cha chá!" at 360,8.
      {6250, 1, 273, &TForm2::Image4, 361, 20, 361, 50, Outcome::Lost},
      // Lane 2 at 112 (after its return at 3.8 s) under its marker at 8,80.
      {5850, 2, 112, &TForm2::Image13, 115, 90, 115, 120, Outcome::Lost},
      // Lane 3 at 104 (shown since 1 s) under its marker at 16,160.
      {3450, 3, 104, &TForm2::Image17, 104, 170, 104, 200, Outcome::Lost},
      // Lane 4 at 221 (shown since 1 s) under its marker at 360,232.
      {2350, 4, 221, &TForm2::Image20, 365, 250, 365, 280, Outcome::Lost},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("lane " + std::to_string(c.lane));
    Game f;
    f.p.at(c.t);
    const Lane l = f.lane(c.lane);
    ASSERT_EQ(l.runner->Left.get(), c.left);
    ASSERT_TRUE(l.runner->Visible.get());
    ui::Image* marker = f.b.*c.marker;
    ASSERT_TRUE(marker->Visible.get());

    f.p.app.mouseMove(f.b, c.markerX, c.markerY);
    EXPECT_EQ(f.p.host.pointer, ui::Pointer::Arrow);
    const int catches = Catches, lost = LostChances;
    f.p.click(f.b, c.markerX, c.markerY);
    EXPECT_EQ(Catches, catches);
    EXPECT_EQ(LostChances, lost);
    EXPECT_TRUE(l.runner->Visible.get());

    f.p.app.mouseMove(f.b, c.runnerX, c.runnerY);
    EXPECT_EQ(f.p.host.pointer, ui::Pointer::Cross);
    f.p.click(f.b, c.runnerX, c.runnerY);
    EXPECT_EQ(LostChances, lost + 1);
  }
}

TEST_F(LaneBoard, ACatchMarkerOverLaneOnesRunnerTakesThePress) {
  // Lane 2 caught at 224 leaves its catch marker at 224,72 until the next
  // tick; in rows 72-80 it covers lane 1's runner at 156.
  p.at(1250);
  clickRunner(2);
  ASSERT_EQ(Catches, 1);
  ASSERT_TRUE(b.Image14->Visible.get());
  p.at(1260);
  p.click(b, 240, 76);
  EXPECT_EQ(Catches, 1);
  EXPECT_EQ(LostChances, 0);
  EXPECT_TRUE(b.Image2->Visible.get());
  EXPECT_TRUE(b.Timer1->Enabled.get());
}

TEST(LaneTable, TheReleaseDecidesTheClickWithTheRunnersLeftAtThatMoment) {
  struct Case {
    const char* what;
    long long pressT;
    int pressX, pressY;
    long long releaseT;
    int releaseX, releaseY;
    int catches, lost;
    int lane1Marker;  // lane 1's catch marker left afterwards
  } cases[] = {
      // Lane 1 at 156 (box 156-244) at the press, 169 (169-257) at the release.
      {"lane 1 moved away from under the pointer", 1250, 160, 40, 1350, 160, 40, 0, 0, 240},
      {"lane 1 still under the pointer: a catch at 169", 1250, 240, 40, 1350, 240, 40, 1, 0, 169},
      // Pressed at 195 inside the zone, released at 208: a lost chance.
      {"lane 1 left the zone before the release", 1550, 280, 40, 1650, 280, 40, 0, 1, 208},
      // Lane 2 pressed at 14; its escape at 2.8 s hides it at 0 (a lost chance);
      // the release still lies inside its box: another lost chance, at 0.
      {"lane 2 hidden by its escape before the release", 2750, 60, 110, 2850, 60, 110, 0, 2, 240},
      // Pressed on lane 2, released on lane 3: the press's element keeps the
      // mouse, and the release lies outside its box.
      {"released over another runner", 50, 442, 110, 60, 426, 190, 0, 0, 240},
      {"released beside the runner", 50, 442, 110, 60, 442, 300, 0, 0, 240},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Game f;
    f.p.at(c.pressT);
    f.p.press(f.b, c.pressX, c.pressY);
    EXPECT_EQ(Catches, 0);
    EXPECT_EQ(LostChances, 0);
    f.p.at(c.releaseT);
    f.p.release(f.b, c.releaseX, c.releaseY);
    EXPECT_EQ(Catches, c.catches);
    EXPECT_EQ(LostChances, c.lost);
    EXPECT_EQ(f.b.Image12->Left.get(), c.lane1Marker);
  }
}

TEST(LaneTable, ADoubleClickOnARunnerCountsOnce) {
  // Lane 2 from 196 down to 96 covers x 200 at row 110, every left outside
  // its zone: each click that runs the handler costs a chance. The second
  // press of a pair comes within 500 ms and 2 pixels of the first; the
  // press after a pair begins a new one.
  struct Press {
    long long t;
    int x, y;
  };
  struct Case {
    const char* what;
    std::vector<Press> presses;
    int lost;
  } cases[] = {
      {"one click", {{1460, 200, 110}}, 1},
      {"a double click", {{1460, 200, 110}, {1560, 200, 110}}, 1},
      {"second press 2 px away and 400 ms later", {{1460, 200, 110}, {1860, 202, 108}}, 1},
      {"second press 3 px away", {{1460, 200, 110}, {1560, 203, 110}}, 2},
      {"second press 600 ms later", {{1460, 200, 110}, {2060, 200, 110}}, 2},
      {"three quick presses", {{1460, 200, 110}, {1560, 200, 110}, {1660, 200, 110}}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Game f;
    for (const Press& pr : c.presses) {
      f.p.at(pr.t);
      ASSERT_TRUE(f.b.Image3->Visible.get());
      f.p.click(f.b, pr.x, pr.y);
    }
    EXPECT_EQ(LostChances, c.lost);
    EXPECT_EQ(Catches, 0);
  }
}

TEST_F(LaneBoard, TheEndPictureTakesEveryPressOnTheLanes) {
  // Eight catches, the last on lane 1 at 3.05 s; its catch return at 4.05 s
  // is followed by the status step at 4.15 s that declares the win and shows
  // the end picture over lane 1's runner, which stays shown at 13. Lanes 2
  // to 4 run on hidden, each shown by its escape return until its next tick.
  const struct {
    long long t;
    int lane;
  } catches[] = {{150, 3}, {250, 2}, {350, 4}, {360, 1}, {1250, 3}, {1350, 4}, {1700, 1}, {3050, 1}};
  for (const auto& c : catches) {
    p.at(c.t);
    clickRunner(c.lane);
  }
  ASSERT_EQ(Catches, 8);
  p.at(4150);
  ASSERT_TRUE(b.Image21->Visible.get());
  ASSERT_EQ(b.Label1->Caption.get(), "Výborně! Jste vhodným dodavatelem školní jídelny!16 b.!");

  const struct {
    long long t;
    int lane;
    int left;
  } presses[] = {{4200, 1, 13}, {4450, 4, 0}, {5350, 3, 392}, {7650, 2, 392}};
  for (const auto& pr : presses) {
    SCOPED_TRACE("lane " + std::to_string(pr.lane));
    p.at(pr.t);
    const Lane l = lane(pr.lane);
    ASSERT_TRUE(l.runner->Visible.get());
    ASSERT_EQ(l.runner->Left.get(), pr.left);
    const int lost = LostChances;
    p.app.mouseMove(b, l.runner->Left + l.dx, l.y);
    EXPECT_EQ(p.host.pointer, ui::Pointer::Arrow);
    clickRunner(pr.lane);
    EXPECT_EQ(Catches, 8);
    EXPECT_EQ(LostChances, lost);
    EXPECT_TRUE(l.runner->Visible.get());
    EXPECT_FALSE(l.catchMarker->Visible.get());
  }
}

TEST(LaneTable, KonecAndZnovuTakeTheirPressesAboveEverything) {
  // Two catches shown as two tally icons; "Znovu" (x 40-80) restarts and
  // hides them, "Konec" (x 0-39) hides the board; the column x 40 belongs to
  // "Znovu", and x 80 to "Znovu" over tally icon 1.
  struct Case {
    int x, y;
    bool restarted, boardShown;
  } cases[] = {
      {0, 316, false, false}, {39, 316, false, false}, {40, 316, true, true},  {40, 304, true, true},
      {60, 328, true, true},  {80, 316, true, true},   {81, 316, false, true}, {100, 304, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    Game f;
    f.p.at(150);
    f.clickRunner(3);
    f.p.at(250);
    f.clickRunner(2);
    f.p.at(300);
    ASSERT_EQ(Catches, 2);
    ASSERT_TRUE(f.b.Image5->Visible.get());
    ASSERT_TRUE(f.b.Image6->Visible.get());
    f.p.app.mouseMove(f.b, c.x, c.y);
    EXPECT_EQ(f.p.host.pointer, c.x <= 80 ? ui::Pointer::Hand : ui::Pointer::Arrow);
    f.p.click(f.b, c.x, c.y);
    EXPECT_EQ(Catches, c.restarted ? 0 : 2);
    EXPECT_EQ(f.b.Image5->Visible.get(), !c.restarted);
    EXPECT_EQ(f.b.Visible.get(), c.boardShown);
  }
}

// --- What the board shows --------------------------------------------------

// The board's pictures in stacking order, with their boxes as stored; a
// left of kMoves stands for the element's current left (runners and catch
// markers move).
constexpr int kMoves = 1 << 20;
struct Pic {
  ui::Image* TForm2::*member;
  const char* bitmap;
  int left, top, width, height;
  bool transparent;
};
const Pic kPictures[] = {
    {&TForm2::Image1, "Form2_Image1", -16, -8, 497, 305, false},
    {&TForm2::Image2, "Form2_Image2", kMoves, 8, 89, 73, true},
    {&TForm2::Image3, "Form2_Image3", kMoves, 72, 105, 81, true},
    {&TForm2::Image4, "Form2_Image4", 360, 8, 113, 33, true},
    {&TForm2::Image5, "Form2_Image5", 80, 304, 25, 25, false},
    {&TForm2::Image6, "Form2_Image5", 120, 306, 25, 25, false},
    {&TForm2::Image7, "Form2_Image5", 160, 306, 25, 25, false},
    {&TForm2::Image8, "Form2_Image5", 200, 306, 25, 25, false},
    {&TForm2::Image9, "Form2_Image5", 240, 306, 25, 25, false},
    {&TForm2::Image10, "Form2_Image5", 280, 306, 25, 25, false},
    {&TForm2::Image11, "Form2_Image5", 320, 306, 25, 25, false},
    {&TForm2::Image12, "Form2_Image12", kMoves, 8, 105, 73, true},
    {&TForm2::Image13, "Form2_Image13", 8, 80, 113, 25, true},
    {&TForm2::Image14, "Form2_Image14", kMoves, 72, 105, 81, true},
    {&TForm2::Image15, "Form2_Image15", kMoves, 160, 105, 73, true},
    {&TForm2::Image16, "Form2_Image16", kMoves, 248, 153, 49, true},
    {&TForm2::Image17, "Form2_Image17", 16, 160, 89, 25, true},
    {&TForm2::Image18, "Form2_Image18", kMoves, 160, 105, 65, true},
    {&TForm2::Image19, "Form2_Image19", kMoves, 232, 105, 57, true},
    {&TForm2::Image20, "Form2_Image20", 360, 232, 89, 33, true},
    {&TForm2::Image21, "Form2_Image21", 0, 0, 481, 297, false},
};

// What board pixel (x, y) should show above the labels and buttons (rows 0
// to 303): the window colour, covered by every shown picture in stacking
// order except where the picture leaves it undrawn.
ui::Color expectedScene(const TForm2& b, int x, int y) {
  ui::Color c = ui::clBtnHighlight;
  for (const Pic& pic : kPictures) {
    const ui::Image& im = *(b.*pic.member);
    if (!im.Visible) continue;
    const int left = pic.left == kMoves ? im.Left.get() : pic.left;
    const int bx = x - left, by = y - pic.top;
    if (bx < 0 || by < 0 || bx >= pic.width || by >= pic.height) continue;
    const ui::Bitmap& bm = BuiltinPicture(pic.bitmap);
    if (bx >= bm.width() || by >= bm.height()) continue;
    const std::uint32_t px = bm.pixel(bx, by);
    if (pic.transparent && px == bm.keyPixel()) continue;
    c = ui::Color::fromPixel(px);
  }
  return c;
}

TEST_F(LaneBoard, TheSceneShowsTheBackdropRunnersAndMarkersAsStacked) {
  // The backdrop shows its bitmap pixel (x + 16, y + 8) at board pixel
  // (x, y) for x up to 477 and y up to 293; the window colour fills columns
  // 478-479 and rows 294-303 wherever no runner or marker draws; a runner's
  // key-colour pixels and the undrawn part of its box show what lies
  // beneath; what runs past the right edge is cut there. Each moment is
  // checked after the runners moved, so a moved or hidden element leaves
  // no trace either.
  struct Moment {
    long long t;
    const char* what;
  } moments[] = {
      {0, "at the start: lane 2 at 392 cut at the right edge"},
      {100, "after the first steps"},
      {1000, "lanes 3 and 4 returned, their escape markers shown"},
      {2800, "lane 2 escaped and hidden"},
      {4450, "every escape marker shown"},
      {12400, "the end picture over the lanes"},
  };
  for (const Moment& m : moments) {
    SCOPED_TRACE(m.what);
    p.at(m.t);
    int wrong = 0;
    for (int y = 0; y < 304; ++y)
      for (int x = 0; x < 480; ++x) {
        const ui::Color want = expectedScene(b, x, y);
        const ui::Color got = p.pixel(b, x, y);
        if (got == want) continue;
        if (++wrong <= 5)
          ADD_FAILURE() << "pixel " << x << "," << y << ": got " << int(got.r) << "," << int(got.g) << "," << int(got.b)
                        << ", want " << int(want.r) << "," << int(want.g) << "," << int(want.b);
      }
    EXPECT_EQ(wrong, 0);
  }
}

TEST_F(LaneBoard, TheBackdropsBitmapIsShiftedBy16And8) {
  const ui::Bitmap& bg = BuiltinPicture("Form2_Image1");
  ASSERT_EQ(bg.width(), 494);
  ASSERT_EQ(bg.height(), 302);
  // Spots away from every runner at the start: the corners of the scene
  // and the open field between the lanes.
  const std::pair<int, int> spots[] = {{0, 0}, {477, 0}, {300, 30}, {200, 200}, {477, 293}, {300, 293}, {160, 250}};
  for (auto [x, y] : spots) EXPECT_EQ(p.pixel(b, x, y), ui::Color::fromPixel(bg.pixel(x + 16, y + 8))) << x << "," << y;
  for (int y = 0; y < 72; ++y)
    for (int x : {478, 479}) EXPECT_EQ(p.pixel(b, x, y), ui::clBtnHighlight) << x << "," << y;
  for (int y = 294; y < 304; ++y)
    for (int x = 0; x < 480; ++x) EXPECT_EQ(p.pixel(b, x, y), ui::clBtnHighlight) << x << "," << y;
}

TEST_F(LaneBoard, KeyColourPixelsOfARunnerShowTheBackdropBeneath) {
  // Lane 3's runner at 376 at the start: every key-colour pixel of its
  // picture inside the client area shows what lies beneath, every other one
  // the runner's colour.
  const ui::Bitmap& bg = BuiltinPicture("Form2_Image1");
  const ui::Bitmap& dog = BuiltinPicture("Form2_Image15");
  int seeThrough = 0;
  for (int by = 0; by < dog.height(); ++by)
    for (int bx = 0; bx < 104; ++bx) {
      const int x = 376 + bx, y = 160 + by;
      const bool key = dog.pixel(bx, by) == dog.keyPixel();
      // Beyond the backdrop, in columns 478-479, the window colour.
      const ui::Color beneath = x < 478 ? ui::Color::fromPixel(bg.pixel(x + 16, y + 8)) : ui::clBtnHighlight;
      seeThrough += key;
      EXPECT_EQ(p.pixel(b, x, y), key ? beneath : ui::Color::fromPixel(dog.pixel(bx, by))) << x << "," << y;
    }
  EXPECT_GT(seeThrough, 0);
}

TEST_F(LaneBoard, TheEmptyMessageLabelIsARedRectangleOneSpaceWide) {
  const int w = ui::Font("MS Sans Serif", 19, ui::fsItalic).textWidth(" ");
  ASSERT_GT(w, 0);
  EXPECT_EQ(b.Label1->Width.get(), w);
  EXPECT_EQ(b.Label1->Height.get(), 24);
  for (int y = 330; y < 364; ++y)
    for (int x = 0; x < 40; ++x) {
      const bool inside = x >= 8 && x < 8 + w && y >= 336 && y < 360;
      EXPECT_EQ(p.pixel(b, x, y), inside ? ui::clRed : ui::clBtnHighlight) << x << "," << y;
    }
}

TEST_F(LaneBoard, TallyIconOneStandsTwoPixelsAboveTheOthers) {
  p.at(150);
  clickRunner(3);
  p.at(250);
  clickRunner(2);
  p.at(300);
  ASSERT_TRUE(b.Image5->Visible.get());
  ASSERT_TRUE(b.Image6->Visible.get());
  const ui::Bitmap& icon = BuiltinPicture("Form2_Image5");
  // Icon 1 at 80,304 (its column 80 lies under "Znovu"), icon 2 at 120,306;
  // each shows the 25 by 25 top-left part of the picture.
  for (int r = 0; r < 25; ++r)
    for (int c = 0; c < 25; ++c) {
      const ui::Color want = ui::Color::fromPixel(icon.pixel(c, r));
      if (c > 0) {
        EXPECT_EQ(p.pixel(b, 80 + c, 304 + r), want) << "icon 1 " << c << "," << r;
      }
      EXPECT_EQ(p.pixel(b, 120 + c, 306 + r), want) << "icon 2 " << c << "," << r;
    }
  for (int c = 0; c < 25; ++c) {
    EXPECT_EQ(p.pixel(b, 81 + c, 329), ui::clBtnHighlight);
    EXPECT_EQ(p.pixel(b, 81 + c, 330), ui::clBtnHighlight);
    EXPECT_EQ(p.pixel(b, 120 + c, 304), ui::clBtnHighlight);
    EXPECT_EQ(p.pixel(b, 120 + c, 305), ui::clBtnHighlight);
  }
  EXPECT_EQ(p.pixel(b, 105, 310), ui::clBtnHighlight);
  EXPECT_EQ(p.pixel(b, 145, 310), ui::clBtnHighlight);
}

TEST_F(LaneBoard, ThePointerIsTheCrossOverARunnersWholeBox) {
  // At the start: lane 1 at 0, lane 2 at 392, lane 3 at 376, lane 4 at 0.
  const Spot key3 = seeThroughPixel(*b.Image15);
  ASSERT_GE(key3.x, 0);
  struct Case {
    int x, y;
    ui::Pointer pointer;
    const char* where;
  } cases[] = {
      {40, 40, ui::Pointer::Cross, "lane 1's dog"},
      {40, 78, ui::Pointer::Cross, "lane 1's box below its picture"},
      {88, 20, ui::Pointer::Cross, "lane 1's last column"},
      {89, 20, ui::Pointer::Arrow, "right of lane 1's box"},
      {479, 110, ui::Pointer::Cross, "lane 2 at the right edge"},
      {key3.x, key3.y, ui::Pointer::Cross, "a key-colour pixel of lane 3"},
      {380, 230, ui::Pointer::Cross, "lane 3's box below its picture"},
      {145, 260, ui::Pointer::Cross, "lane 4's box right of its picture"},
      {152, 296, ui::Pointer::Cross, "lane 4's last pixel"},
      {153, 296, ui::Pointer::Arrow, "right of lane 4's box"},
      {250, 30, ui::Pointer::Arrow, "the backdrop"},
      {300, 300, ui::Pointer::Arrow, "bare window"},
      {10, 340, ui::Pointer::Arrow, "the message label"},
      {20, 316, ui::Pointer::Hand, "Konec"},
      {40, 316, ui::Pointer::Hand, "the column the buttons share"},
      {70, 316, ui::Pointer::Hand, "Znovu"},
  };
  for (const Case& c : cases) {
    p.app.mouseMove(b, c.x, c.y);
    EXPECT_EQ(p.host.pointer, c.pointer) << c.where;
  }
}

}  // namespace
