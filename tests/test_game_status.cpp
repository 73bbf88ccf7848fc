// The board's tally, status step, end of the hunt, "Znovu" and "Konec",
// played on the real program headless on the virtual clock. Times are
// milliseconds after the windows' creation; every tick comes exactly on its
// interval.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/state.h"
#include "support.h"

namespace {

using testing_support::Program;

const std::string kLossChanceText = "Jste ve školní polívce!";
const std::string kLossMessage = "Neujali jste se. Jako zásobovač tedy ne.";

std::string winMessage(int score) {
  return "Výborně! Jste vhodným dodavatelem školní jídelny!" + std::to_string(score) + " b.!";
}
std::string chances(int n) { return "Šance: " + std::to_string(n); }

// Points on the windows: "DO TOHO!" on the welcome window, "Konec" and
// "Znovu" on the board.
constexpr int kDoTohoX = 264, kDoTohoY = 148;
constexpr int kKonecX = 20, kKonecY = 316;
constexpr int kZnovuX = 60, kZnovuY = 316;

struct Board : ::testing::Test {
  Program p;
  TForm2& b = *Form2;

  void showBoard() {
    p.click(*Form1, kDoTohoX, kDoTohoY);
    ASSERT_TRUE(b.Visible);
  }
  void restart() { p.click(b, kZnovuX, kZnovuY); }

  // The numbers (1 to 12) of the board's running timers.
  std::vector<int> running() const {
    const auto all = b.timers();
    std::vector<int> out;
    for (std::size_t i = 0; i < all.size(); ++i)
      if (all[i]->Enabled) out.push_back(static_cast<int>(i) + 1);
    return out;
  }
  // The tally as seven marks, '1' for a shown icon.
  std::string tally() const {
    std::string out;
    for (const ui::Image* i : {b.Image5, b.Image6, b.Image7, b.Image8, b.Image9, b.Image10, b.Image11})
      out += i->Visible ? '1' : '0';
    return out;
  }
  std::vector<bool> runnersShown() const {
    return {b.Image2->Visible, b.Image3->Visible, b.Image15->Visible, b.Image16->Visible};
  }
  std::vector<bool> escapeMarkersShown() const {
    return {b.Image4->Visible, b.Image13->Visible, b.Image17->Visible, b.Image20->Visible};
  }
  std::string message() const { return b.Label1->Caption.get(); }
  std::string chanceLabel() const { return b.Label2->Caption.get(); }

  // The loss as the board shows it.
  void expectLost() const {
    EXPECT_EQ(message(), kLossMessage);
    EXPECT_EQ(b.Label1->Color.get(), ui::clRed);
    EXPECT_EQ(chanceLabel(), kLossChanceText);
    EXPECT_FALSE(b.Label2->Visible);
    EXPECT_TRUE(b.Image21->Visible);
  }
};

const std::vector<bool> kNone{false, false, false, false};
const std::vector<bool> kAll{true, true, true, true};

// --- The first hunt, left alone ---------------------------------------------

TEST_F(Board, FirstHuntLeftAloneIsLostAt12400) {
  struct Checkpoint {
    long long at;
    std::string chanceLabel;
    int lost;
  } checkpoints[] = {
      {0, "", 0},
      {99, "", 0},
      {100, chances(10), 0},
      {4500, chances(6), 4},    // the first escape of each lane, 2.8 s to 4.3 s
      {10500, chances(0), 10},  // the tenth lost chance at about 10.4 s
      {11300, chances(0), 11},  // lane 1's own escape makes the eleventh
      {12399, chances(0), 11},  // lane 1 is escaped: no status step runs
  };
  for (const auto& c : checkpoints) {
    SCOPED_TRACE(c.at);
    p.at(c.at);
    EXPECT_EQ(chanceLabel(), c.chanceLabel);
    EXPECT_TRUE(b.Label2->Visible);
    EXPECT_EQ(message(), "");
    EXPECT_EQ(LostChances, c.lost);
    EXPECT_FALSE(b.Image21->Visible);
  }
  EXPECT_EQ(escapeMarkersShown(), kAll);

  // 12.3 s: lane 1's escape return starts its mover; 12.4 s: the loss.
  p.at(12400);
  expectLost();
  EXPECT_EQ(runnersShown(), kNone);
  EXPECT_EQ(b.Image2->Left.get(), 13);  // the ending tick's motion step
  EXPECT_EQ(running(), std::vector<int>{});
  EXPECT_EQ(tally(), "0000000");
  EXPECT_EQ(Catches, 0);

  // The board stays still from now on.
  const std::string still = BoardState(0);
  p.at(60000);
  EXPECT_EQ(BoardState(0), still);
  expectLost();
}

// --- Winning ----------------------------------------------------------------

// The score is 10 - lost chances + catches, as the declaring step finds them.
// Reaching such counts by clicks takes most of a hunt, so this fixture sets
// the counters directly between two status steps and lets the next tick of
// lane 1's mover (at 200 ms) run.
TEST(Status, WinMessageCarriesTheScoreOfTheDecidingStep) {
  struct Case {
    int catches, lost, score;
  } cases[] = {{9, 2, 17}, {8, 10, 8}, {8, 2, 16}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.catches) + " catches, " + std::to_string(c.lost) + " lost");
    Program p;
    TForm2& b = *Form2;
    p.at(150);
    Catches = c.catches;
    LostChances = c.lost;
    p.at(200);
    EXPECT_EQ(b.Label1->Caption.get(), winMessage(c.score));
    EXPECT_EQ(b.Label1->Color.get(), ui::clRed);
    EXPECT_EQ(b.Label2->Caption.get(), chances(10 - c.lost));  // kept, shown
    EXPECT_TRUE(b.Label2->Visible);
    EXPECT_TRUE(b.Image21->Visible);
    // The win stops lane 1 only; its runner stays shown under the end
    // picture. Lanes 2 to 4 move on with hidden runners.
    EXPECT_FALSE(b.Timer1->Enabled);
    EXPECT_FALSE(b.Timer5->Enabled);
    EXPECT_FALSE(b.Timer9->Enabled);
    EXPECT_TRUE(b.Timer2->Enabled && b.Timer3->Enabled && b.Timer4->Enabled);
    EXPECT_TRUE(b.Image2->Visible);
    EXPECT_FALSE(b.Image3->Visible || b.Image15->Visible || b.Image16->Visible);
    // At 8 catches or more the step shows no tally icon.
    for (const ui::Image* i : {b.Image5, b.Image6, b.Image7, b.Image8, b.Image9, b.Image10, b.Image11})
      EXPECT_FALSE(i->Visible);
    // Lane 1 is stopped: its runner no longer moves.
    const int left = b.Image2->Left;
    p.at(1000);
    EXPECT_EQ(b.Image2->Left.get(), left);
  }
}

// A hunt won by clicks only. Catches: lanes 2 and 3 at 200 ms, lanes 1 and
// 4 at 300 ms, lane 3 again at 1.2 s and lane 4 at 1.3 s (both back from
// their first escape return at 1 s), lane 1 at 1.6 s and its eighth catch at
// 2.9 s, each time at left 39 after its catch return. Lane 2 escapes at
// 2.8 s and lane 4 at 3.3 or 3.4 s, before lane 1 comes back at 3.9 s: the
// win, declared at 4.0 s, scores 10 - 2 + 8 = 16, not the 17 that stood at
// the eighth catch.
struct WonHunt : Board {
  struct Catch {
    long long at;
    int x, y;
    const char* lane;
    long long nextStep;  // the next status step after the click
    const char* tally;   // the tally after that step
  };
  static constexpr Catch kCatches[] = {
      {200, 400, 110, "lane 2 at 364", 200, "0000000"},
      // Two catches between two status steps: both icons.
      {200, 400, 190, "lane 3 at 352", 300, "1100000"},
      {300, 80, 40, "lane 1 at 39", 300, "1100000"},
      // Lane 1 is off the lane from 300 to 1300 ms: four catches meanwhile,
      // shown at once by the step at 1400 ms.
      {300, 130, 270, "lane 4 at 51", 300, "1100000"},
      {1200, 420, 190, "lane 3 at 368 or 356", 1300, "1100000"},
      {1300, 130, 270, "lane 4 at 51 or 68", 1400, "1111110"},
      {1600, 80, 40, "lane 1 at 39", 2700, "1111111"},
      {2900, 80, 40, "lane 1 at 39, the eighth catch", 2900, "1111111"},
  };

  // Plays the catches; with `checkTally` it also looks at the tally after
  // each click's next status step.
  void play(bool checkTally = false) {
    p.at(50);
    showBoard();
    for (const auto& c : kCatches) {
      SCOPED_TRACE(c.lane);
      p.at(c.at);
      const int before = Catches;
      p.click(b, c.x, c.y);
      EXPECT_EQ(Catches, before + 1);
      if (!checkTally) continue;
      p.at(c.nextStep);
      EXPECT_EQ(tally(), c.tally);
    }
  }
};

TEST_F(WonHunt, TallyFollowsTheCatchesAtEachStatusStep) { play(true); }

TEST_F(WonHunt, EighthCatchOnLaneOneWinsAtItsReturnWithTheScoreThen) {
  play();
  EXPECT_EQ(Catches, 8);
  EXPECT_EQ(LostChances, 1);  // lane 2's escape at 2.8 s
  p.at(3999);
  EXPECT_FALSE(b.Image21->Visible);
  EXPECT_EQ(message(), "");
  // Lane 1's click at 2.9 s wrote the chances as they stood before it.
  EXPECT_EQ(chanceLabel(), chances(9));

  p.at(4000);
  EXPECT_EQ(LostChances, 2);
  EXPECT_EQ(message(), winMessage(16));
  EXPECT_EQ(chanceLabel(), chances(8));
  EXPECT_TRUE(b.Label2->Visible);
  EXPECT_TRUE(b.Image21->Visible);
  EXPECT_EQ(tally(), "1111111");  // as the step with seven catches left it
  EXPECT_TRUE(b.Image2->Visible);
  EXPECT_EQ(b.Image2->Left.get(), 13);
}

TEST_F(WonHunt, AfterTheWinLanesTwoToFourLoseChancesUnseenUntilEleven) {
  play();
  p.at(4000);
  ASSERT_EQ(message(), winMessage(16));
  p.at(30000);
  EXPECT_EQ(LostChances, 11);
  EXPECT_EQ(running(), std::vector<int>{});
  EXPECT_EQ(message(), winMessage(16));
  EXPECT_EQ(chanceLabel(), chances(8));
  EXPECT_TRUE(b.Label2->Visible);
  EXPECT_TRUE(b.Image21->Visible);
  EXPECT_EQ(runnersShown(), (std::vector<bool>{true, false, false, false}));
  EXPECT_EQ(b.Image2->Left.get(), 13);
  EXPECT_EQ(tally(), "1111111");

  // A restart from here: counters cleared, tally, markers and end picture
  // hidden; lane 1 runs on from 13, shown.
  restart();
  EXPECT_EQ(Catches, 0);
  EXPECT_EQ(LostChances, 0);
  EXPECT_EQ(tally(), "0000000");
  EXPECT_EQ(escapeMarkersShown(), kNone);
  EXPECT_FALSE(b.Image21->Visible);
  EXPECT_EQ(chanceLabel(), chances(8));
  p.at(30100);
  EXPECT_EQ(chanceLabel(), chances(10));
  EXPECT_EQ(b.Image2->Left.get(), 26);
  EXPECT_TRUE(b.Image2->Visible);
  EXPECT_EQ(message(), winMessage(16));
}

// A count that jumps from below 7 to 8 or more leaves the tally as the last
// step with 1 to 7 catches left it; the step never hides an icon. The
// counters are set directly between status steps.
TEST_F(Board, TallyShowsAllIconsUpToTheCountAndNeverHidesOne) {
  p.at(50);
  showBoard();
  const struct {
    int catches;
    const char* tally;
  } steps[] = {{0, "0000000"}, {2, "1100000"}, {4, "1111000"}, {5, "1111100"}, {8, "1111100"}};
  long long t = 100;
  for (const auto& s : steps) {
    SCOPED_TRACE(s.catches);
    p.at(t + 50);
    Catches = s.catches;
    p.at(t + 100);
    EXPECT_EQ(tally(), s.tally);
    t += 100;
  }
  EXPECT_EQ(message(), winMessage(18));
  // The restart hides every icon at once.
  p.at(t + 50);
  restart();
  EXPECT_EQ(tally(), "0000000");
}

// The win declared while lane 1's runner stands at 390 (its 30th step, at
// 3.0 s): the ending tick's motion step makes an escape, and the escape
// return 1 s later brings a status step that writes the win again with a
// lower score. The eighth catch is set directly just before that step.
TEST_F(Board, WinAt390IsWrittenAgainWithALowerScore) {
  p.at(3050);
  ASSERT_EQ(b.Image2->Left.get(), 390);
  ASSERT_EQ(LostChances, 1);  // lane 2's escape at 2.8 s
  Catches = 8;
  p.at(3100);
  EXPECT_EQ(message(), winMessage(17));
  EXPECT_TRUE(b.Image21->Visible);
  EXPECT_EQ(LostChances, 2);  // lane 1's escape in the same tick
  EXPECT_TRUE(b.Timer5->Enabled);
  EXPECT_FALSE(b.Timer1->Enabled);

  p.at(4100);  // the escape return, under the end picture
  EXPECT_TRUE(b.Image2->Visible);
  EXPECT_EQ(b.Image2->Left.get(), 0);
  EXPECT_TRUE(b.Image4->Visible);
  EXPECT_EQ(message(), winMessage(17));

  p.at(4200);
  // Lanes 4 (3.3 or 3.4 s) and perhaps 3 (4.2 or 4.3 s) have escaped too.
  const std::string m = message();
  EXPECT_TRUE(m == winMessage(15) || m == winMessage(14)) << m;
  EXPECT_FALSE(b.Timer1->Enabled);
  EXPECT_FALSE(b.Timer5->Enabled);
  EXPECT_TRUE(b.Image2->Visible);
  EXPECT_EQ(b.Image2->Left.get(), 13);
  EXPECT_TRUE(b.Label2->Visible);
}

// The winning step stops lane 1's escape-return timer, so an escape in the
// same tick starts it anew. Set up: lane 1 escapes at 3.1 s (its return due
// at 4.1 s), "Znovu" at 3.45 s starts its mover, and the counters are set to
// a win just before its first tick at 3.55 s.
TEST_F(Board, WinningStepRestartsLaneOnesEscapeReturn) {
  p.at(100);
  showBoard();
  p.at(3450);
  ASSERT_TRUE(b.Timer5->Enabled);
  restart();
  p.at(3500);
  Catches = 8;
  p.at(3550);
  EXPECT_NE(message().find("Výborně!"), std::string::npos);
  EXPECT_TRUE(b.Timer5->Enabled);  // started again by the motion step
  p.at(4100);
  EXPECT_FALSE(b.Image2->Visible);  // no return at the old time
  p.at(4549);
  EXPECT_FALSE(b.Image2->Visible);
  p.at(4550);
  EXPECT_TRUE(b.Image2->Visible);
  EXPECT_EQ(b.Image2->Left.get(), 0);
}

// --- Losing -----------------------------------------------------------------

// Both at once: the loss wins. Counters set directly before the step at
// 200 ms.
TEST_F(Board, WinAndLossInOneStepEndAsLost) {
  p.at(150);
  Catches = 8;
  LostChances = 11;
  p.at(200);
  expectLost();
  for (const ui::Timer* t : {b.Timer1, b.Timer2, b.Timer5, b.Timer9}) EXPECT_FALSE(t->Enabled);
  EXPECT_FALSE(b.Image2->Visible);
}

// The loss declared while lane 1's runner stands at 390 (the eleventh lost
// chance set directly before the step at 3.1 s): the ending tick's escape
// makes 12; its escape return declares the loss again and lane 1 stays
// stopped with its runner hidden at 13.
TEST_F(Board, LossAt390IsDeclaredAgainAfterTheEscapeReturn) {
  p.at(3050);
  ASSERT_EQ(b.Image2->Left.get(), 390);
  LostChances = 11;
  p.at(3100);
  expectLost();
  EXPECT_EQ(LostChances, 12);
  EXPECT_TRUE(b.Timer5->Enabled);
  p.at(4100);
  EXPECT_TRUE(b.Image2->Visible);
  EXPECT_EQ(b.Image2->Left.get(), 0);
  p.at(4200);
  expectLost();
  EXPECT_FALSE(b.Image2->Visible);
  EXPECT_EQ(b.Image2->Left.get(), 13);
  EXPECT_EQ(running(), std::vector<int>{});
  p.at(10000);
  EXPECT_EQ(LostChances, 12);
  EXPECT_EQ(b.Image2->Left.get(), 13);
}

// Lane 1's click writes the chances as they stood before it. Clicked at
// left 0 right after its escape return at 12.3 s, with eleven chances lost,
// it shows -1 and is off the lane until its catch return at 13.3 s; the
// status step at 13.4 s declares the loss.
TEST_F(Board, ClickAfterTheEleventhLostChanceShowsMinusOneUntilTheLoss) {
  p.at(12000);
  showBoard();
  p.at(12300);
  ASSERT_TRUE(b.Image2->Visible);
  ASSERT_EQ(b.Image2->Left.get(), 0);
  ASSERT_EQ(LostChances, 11);
  p.click(b, 40, 40);
  EXPECT_EQ(chanceLabel(), chances(-1));
  EXPECT_TRUE(b.Label2->Visible);
  EXPECT_EQ(LostChances, 12);
  p.at(13399);
  EXPECT_EQ(chanceLabel(), chances(-1));
  EXPECT_TRUE(b.Label2->Visible);
  EXPECT_FALSE(b.Image21->Visible);
  p.at(13400);
  expectLost();
}

// --- Restart ----------------------------------------------------------------

// The first hunt left alone is lost at 12.4 s; the board is opened and
// "Znovu" pressed at 15 s.
struct RestartAfterLoss : Board {
  static constexpr long long R = 15000;
  void SetUp() override {
    p.at(R);
    ASSERT_TRUE(b.Image21->Visible);
    showBoard();
    restart();
  }
};

TEST_F(RestartAfterLoss, OldCaptionForOneMoverIntervalThenTen) {
  EXPECT_EQ(Catches, 0);
  EXPECT_EQ(LostChances, 0);
  EXPECT_FALSE(b.Image21->Visible);
  EXPECT_EQ(escapeMarkersShown(), kNone);
  EXPECT_TRUE(b.Label2->Visible);
  EXPECT_EQ(chanceLabel(), kLossChanceText);
  EXPECT_EQ(running(), (std::vector<int>{1, 2, 3, 4}));
  p.at(R + 99);
  EXPECT_EQ(chanceLabel(), kLossChanceText);
  p.at(R + 100);
  EXPECT_EQ(chanceLabel(), chances(10));
  // The message label keeps the loss text on red through the new hunt.
  for (long long t : {R + 100, R + 5000, R + 10200}) {
    p.at(t);
    EXPECT_EQ(message(), kLossMessage);
    EXPECT_EQ(b.Label1->Color.get(), ui::clRed);
  }
}

TEST_F(RestartAfterLoss, EveryHiddenRunnerEscapesBeforeItIsSeen) {
  struct Lane {
    const char* name;
    ui::Image* runner;
    ui::Image* escapeMarker;
    ui::Timer* escapeReturn;
    long long earliest, latest;  // its escape, after the restart
    long long escapedAt = -1, seenAt = -1;
  } lanes[] = {
      {"lane 1", b.Image2, b.Image4, b.Timer5, 3000, 3000},
      {"lane 2", b.Image3, b.Image13, b.Timer6, 2700, 2700},
      {"lane 3", b.Image15, b.Image17, b.Timer7, 1400, 1600},
      {"lane 4", b.Image16, b.Image20, b.Timer8, 2100, 2300},
  };
  EXPECT_EQ(runnersShown(), kNone);
  for (long long dt = 0; dt <= 4100; dt += 100) {
    p.at(R + dt);
    for (auto& l : lanes) {
      if (l.escapedAt < 0 && l.escapeReturn->Enabled) l.escapedAt = dt;
      if (l.seenAt < 0 && l.runner->Visible) {
        l.seenAt = dt;
        EXPECT_TRUE(l.escapeMarker->Visible) << l.name;
      }
      if (l.seenAt < 0) {
        EXPECT_FALSE(l.escapeMarker->Visible) << l.name << " at +" << dt;
      }
    }
    if (dt == 1300) {
      EXPECT_EQ(LostChances, 0);
    }
    if (dt == 3000) {
      EXPECT_EQ(LostChances, 4);
    }
  }
  for (const auto& l : lanes) {
    SCOPED_TRACE(l.name);
    EXPECT_GE(l.escapedAt, l.earliest);
    EXPECT_LE(l.escapedAt, l.latest);
    EXPECT_EQ(l.seenAt, l.escapedAt + 1000);
  }
}

TEST_F(RestartAfterLoss, LeftAloneItIsLostAgainAbout10400After) {
  p.at(R + 10200);
  EXPECT_FALSE(b.Image21->Visible);
  EXPECT_TRUE(b.Label2->Visible);
  p.at(R + 10400);
  expectLost();
}

// "Znovu" pressed a second time, 50 ms after the first, before any mover
// has ticked: the hunt goes exactly as after one press. The second press is
// made a few pixels away, so that the two do not pair into a double click.
TEST(Status, RestartPressedTwiceChangesNothingMore) {
  const long long checkpoints[] = {15100, 15150, 15200, 16000, 18000, 30000};
  auto play = [&](bool twice) {
    std::vector<std::string> states;
    Program p;
    p.at(15000);
    p.click(*Form1, kDoTohoX, kDoTohoY);
    p.click(*Form2, kZnovuX, kZnovuY);
    if (twice) {
      p.at(15050);
      p.click(*Form2, kZnovuX - 10, kZnovuY - 6);
    }
    for (long long t : checkpoints) {
      p.at(t);
      states.push_back(BoardState(t));
    }
    return states;
  };
  const auto once = play(false);
  const auto pressedTwice = play(true);
  for (std::size_t i = 0; i < once.size(); ++i) EXPECT_EQ(pressedTwice[i], once[i]);
}

// "Znovu" at 3.15 s, while lane 2 (escaped at 2.8 s) and lane 1 (escaped at
// 3.1 s) are escaped: 100 ms later each costs a chance in the new hunt, and
// their escape returns still come at their old times.
TEST_F(Board, RestartWhileLanesAreEscapedCostsOneChanceEach) {
  p.at(100);
  showBoard();
  p.at(3150);
  ASSERT_TRUE(b.Timer5->Enabled && b.Timer6->Enabled);
  restart();
  EXPECT_EQ(LostChances, 0);
  p.at(3249);
  EXPECT_EQ(LostChances, 0);
  p.at(3250);
  EXPECT_EQ(LostChances, 2);
  EXPECT_EQ(chanceLabel(), chances(10));  // the status step came first
  p.at(3800);                             // lane 2's return
  EXPECT_TRUE(b.Image3->Visible);
  EXPECT_EQ(b.Image3->Left.get(), 392);
  EXPECT_TRUE(b.Image13->Visible);
  p.at(4100);  // lane 1's return
  EXPECT_TRUE(b.Image2->Visible);
  EXPECT_EQ(b.Image2->Left.get(), 0);
  EXPECT_TRUE(b.Image4->Visible);
}

// --- "Konec" on the board ---------------------------------------------------

TEST_F(Board, KonecHidesTheBoardWhileTheHuntGoesOn) {
  p.at(500);
  showBoard();
  p.at(1000);
  p.click(b, kKonecX, kKonecY);
  EXPECT_FALSE(b.Visible);
  EXPECT_TRUE(Form1->Visible);
  EXPECT_EQ(running(), (std::vector<int>{1, 2, 3, 4}));

  // Opened again after 5 s: four chances gone, lanes 1, 2 and 4 moving, lane
  // 3 escaped, every escape marker shown.
  p.at(5000);
  showBoard();
  EXPECT_EQ(b.Left.get(), 101);
  EXPECT_EQ(b.Top.get(), 32);
  EXPECT_EQ(LostChances, 4);
  EXPECT_EQ(chanceLabel(), chances(6));
  EXPECT_EQ(escapeMarkersShown(), kAll);
  EXPECT_EQ(runnersShown(), (std::vector<bool>{true, true, false, true}));
  EXPECT_EQ(running(), (std::vector<int>{1, 2, 4, 7}));

  // Hidden again, and opened after the hunt has ended: the end shows.
  p.click(b, kKonecX, kKonecY);
  p.at(13000);
  showBoard();
  expectLost();
}

TEST_F(Board, SpaceOnTheFreshlyShownBoardPressesKonec) {
  p.at(500);
  showBoard();
  EXPECT_EQ(b.focused(), b.Button5);
  p.key(b, ui::Key::Space);
  EXPECT_FALSE(b.Visible);
  EXPECT_TRUE(b.Timer1->Enabled);
  p.at(600);
  EXPECT_EQ(b.Image2->Left.get(), 78);  // lane 1 moved on: six steps of 13
}

}  // namespace
