// The game against the reference model of the hunt (model.h): a table of
// scripted cases for the rules most likely to go wrong, a seeded random
// player that plays thousands of games and compares the board with the
// model after every timer tick and every player's event, and the replay
// table's scripts played by the model alone against their .expected files.
// A divergence is reported with its seed and the shortest script, in
// psohonba-replay's format, that still shows it. The default run must reach
// every rule the model counts, so that a change of the player cannot stop
// covering one unnoticed.
//
// Environment: PSOHONBA_MODEL_GAMES sets the number of random games (10000
// by default; 1000000 for a long run), PSOHONBA_MODEL_SEED the first seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "game/state.h"
#include "model.h"
#include "model_bridge.h"
#include "replay_table.h"
#include "support.h"

namespace {

using model::Element;
using model::Hunt;
using model::Snapshot;
using model::Window;

using model::kMs;
using model_bridge::gameSnapshot;

// --- Scripts ------------------------------------------------------------------

struct Event {
  enum Kind { State, Click, Press, Release } kind = State;
  long long t = 0;
  Window w = Window::Board;
  int x = 0, y = 0;
  int group = 0;  // a press and its release, or the two clicks of a double click
};

std::string scriptLine(const Event& e) {
  static const char* const kinds[] = {"state", "click", "press", "release"};
  std::ostringstream out;
  out << e.t << ' ' << kinds[e.kind];
  if (e.kind != Event::State) out << ' ' << (e.w == Window::Welcome ? "Form1" : "Form2") << ' ' << e.x << ' ' << e.y;
  return out.str();
}

Event parseLine(const std::string& line) {
  std::istringstream in(line);
  Event e;
  std::string kind, form;
  in >> e.t >> kind;
  if (kind != "state") {
    in >> form >> e.x >> e.y;
    e.w = form == "Form1" ? Window::Welcome : Window::Board;
    e.kind = kind == "click" ? Event::Click : kind == "press" ? Event::Press : Event::Release;
  }
  return e;
}

struct Divergence {
  std::size_t event = 0;  // index of the event at or before which it showed
  bool applied = false;   // after the event itself, or at a tick before it
  long long t = 0;
  std::string expected, actual;
};

// The real program and the model side by side, from the windows' creation.
class Session {
 public:
  Session() {
    Catches = 0;  // the counters of a program that has just started
    LostChances = 0;
    program_.emplace();
  }

  // Plays one event on both; reports the first difference, looking after
  // every timer tick up to the event's time and after the event.
  std::optional<Divergence> apply(const Event& e, std::size_t index) {
    ui::Application& app = program_->app;
    for (;;) {
      const auto due = app.nextDue();
      if (!due || *due > ui::ms(e.t)) break;
      app.advanceTo(*due);
      hunt_.advanceTo(*due);
      ++ticks_;
      if (!(hunt_.state() == gameSnapshot())) return diverged(index, false, *due / kMs);
    }
    program_->at(e.t);
    hunt_.advanceTo(e.t * kMs);
    ui::Form& form = model_bridge::gameWindow(e.w);
    model_bridge::tellLabelSizes(hunt_, e.w);
    switch (e.kind) {
      case Event::State:
        break;
      case Event::Click:
        program_->click(form, e.x, e.y);
        hunt_.click(e.w, e.x, e.y);
        break;
      case Event::Press:
        program_->press(form, e.x, e.y);
        hunt_.press(e.w, e.x, e.y);
        break;
      case Event::Release:
        program_->release(form, e.x, e.y);
        hunt_.release(e.w, e.x, e.y);
        break;
    }
    if (!(hunt_.state() == gameSnapshot()) || hunt_.state().line(e.t) != BoardState(e.t))
      return diverged(index, true, e.t);
    return std::nullopt;
  }

  const Hunt& hunt() const { return hunt_; }
  long long ticks() const { return ticks_; }

 private:
  Divergence diverged(std::size_t index, bool applied, long long t) const {
    return {index, applied, t, hunt_.state().full(t), gameSnapshot().full(t)};
  }

  std::optional<testing_support::Program> program_;
  Hunt hunt_;
  long long ticks_ = 0;
};

std::optional<Divergence> play(const std::vector<Event>& events) {
  Session s;
  for (std::size_t i = 0; i < events.size(); ++i)
    if (auto d = s.apply(events[i], i)) return d;
  return std::nullopt;
}

// Cuts the events after the divergence; one found at a tick becomes a state
// event at that tick.
void cutAt(std::vector<Event>& events, const Divergence& d) {
  if (d.applied) {
    events.resize(d.event + 1);
  } else {
    events.resize(d.event);
    events.push_back({Event::State, d.t});
  }
}

// Greedily drops whole groups of events while the game still diverges.
std::vector<Event> shrink(std::vector<Event> events, Divergence& d) {
  cutAt(events, d);
  for (bool changed = true; changed;) {
    changed = false;
    for (std::size_t i = events.size(); i-- > 0;) {
      if (i >= events.size()) continue;
      const int group = events[i].group;
      std::vector<Event> candidate;
      for (std::size_t j = 0; j < events.size(); ++j)
        if (!(j == i || (group != 0 && events[j].group == group))) candidate.push_back(events[j]);
      if (auto dd = play(candidate)) {
        d = *dd;
        cutAt(candidate, d);
        events = std::move(candidate);
        changed = true;
      }
    }
  }
  return events;
}

std::string report(std::vector<Event> events, Divergence d) {
  const auto script = shrink(std::move(events), d);
  std::ostringstream out;
  out << "script for psohonba-replay:\n";
  for (const auto& e : script) out << scriptLine(e) << '\n';
  if (script.back().kind != Event::State) out << d.t << " state\n";
  out << "model: " << d.expected << "\ngame:  " << d.actual << '\n';
  return out.str();
}

// --- Focused cases ------------------------------------------------------------

// A check on the board after a script line: "catches=N", "lost=N",
// "Image3=392" (a left), "+Image13" / "-Image13" (shown / hidden),
// "timer+6" / "timer-2", "label1~TEXT" (contains), "label2=TEXT".
bool holds(const Snapshot& s, const std::string& check) {
  auto element = [](const std::string& name) {
    for (int e = 0; e < model::kElements; ++e)
      if (name == model::elementName(e)) return e;
    ADD_FAILURE() << "no element " << name;
    return 0;
  };
  if (check.rfind("catches=", 0) == 0) return s.catches == std::stoi(check.substr(8));
  if (check.rfind("lost=", 0) == 0) return s.lostChances == std::stoi(check.substr(5));
  if (check.rfind("timer", 0) == 0) return s.timerOn[std::stoi(check.substr(6)) - 1] == (check[5] == '+');
  if (check.rfind("label1~", 0) == 0) return s.label1.find(check.substr(7)) != std::string::npos;
  if (check.rfind("label2=", 0) == 0) return s.label2 == check.substr(7);
  if (check[0] == '+' || check[0] == '-') return s.shown[element(check.substr(1))] == (check[0] == '+');
  const auto eq = check.find('=');
  return s.left[element(check.substr(0, eq))] == std::stoi(check.substr(eq + 1));
}

struct Step {
  const char* line;
  std::vector<std::string> checks;
};
struct Case {
  const char* name;
  std::vector<Step> steps;
};

// Every case first shows the board with "DO TOHO!" at time 0. Ticks due at
// the same moment come in the timers' creation order, so at 1000 ms Timer3
// and Timer4 step before Timer7 and Timer8 return their runners: lane 3
// then stands at 392 + 12 - 12 n, lane 4 at 17 n, n ticks after 1000 ms.
const Case kCases[] = {
    {"lane 3 at exactly 200 is a catch",
     {{"2600 click Form2 210 190", {"catches=1", "lost=0", "Image15=200", "-Image15", "Image18=200", "+Image18"}},
      {"2700 state", {"Image15=188", "-Image18", "timer+3"}}}},
    {"lane 3 at 188 is a lost chance", {{"2700 click Form2 200 190", {"catches=0", "lost=1", "+Image15", "-Image18"}}}},
    {"lane 3 at 212 is a catch", {{"2500 click Form2 220 190", {"catches=1", "Image18=212"}}}},
    {"lane 4 at 34 is a lost chance", {{"1200 click Form2 44 280", {"catches=0", "lost=1", "+Image16"}}}},
    {"lane 4 at 51 is a catch", {{"1300 click Form2 61 280", {"catches=1", "lost=0", "-Image16", "Image19=51"}}}},
    {"lane 4 at 187 is a catch", {{"2100 click Form2 197 280", {"catches=1", "lost=0", "+Image19", "Image19=187"}}}},
    {"lane 4 at 204 is a lost chance", {{"2200 click Form2 214 280", {"catches=0", "lost=1", "+Image16"}}}},
    {"lane 1 clicked at 26 and at 13 is taken off the lane for a lost chance",
     {{"200 click Form2 30 20", {"lost=1", "catches=0", "-Image2", "timer-1", "timer+9", "Image12=26"}},
      {"1200 state", {"+Image2", "Image2=0", "+Image12", "timer+1"}},
      {"1300 state", {"Image2=13", "-Image12", "timer-9"}},
      {"1400 click Form2 30 20", {"lost=2", "label2=Šance: 9"}},
      {"2400 state", {"Image2=0"}},
      {"2500 click Form2 14 20", {"catches=0", "lost=3", "Image12=13", "-Image2"}}}},
    {"lane 1 at 195 is a catch, at 208 a lost chance and it runs on",
     {{"1500 click Form2 200 20", {"catches=1", "lost=0", "-Image2"}}}},
    {"lane 1 at 208 runs on", {{"1600 click Form2 215 20", {"catches=0", "lost=1", "+Image2", "timer+1"}}}},
    {"lane 1 clicked back at left 0",
     {{"300 click Form2 45 20", {"catches=1", "Image12=39", "-Image2", "timer+9", "timer-1"}},
      {"1300 click Form2 5 20",
       {"catches=1", "lost=1", "Image12=0", "+Image12", "-Image2", "timer+9", "timer-1", "label2=Šance: 10"}},
      {"1400 state", {"+Image12", "-Image2", "Image2=0"}},
      {"2300 state", {"+Image12", "+Image2", "timer+1"}},
      {"2400 state", {"Image2=13", "-Image12", "timer-9", "label2=Šance: 9", "+Image5", "-Image6"}}}},
    {"win declared while lane 1 stands at 390",
     {{"300 click Form2 45 20", {"catches=1"}},
      {"500 click Form2 330 120", {"catches=2", "Image14=322"}},
      {"1500 click Form2 340 200", {"catches=3", "Image18=332"}},
      {"1500 click Form2 95 280", {"catches=4", "Image19=85"}},
      {"1600 click Form2 45 20", {"catches=5"}},
      {"2900 click Form2 45 20", {"catches=6"}},
      {"4200 click Form2 45 20", {"catches=7", "lost=2"}},
      {"8200 state", {"Image2=390", "+Image11", "lost=5"}},
      {"8250 click Form2 320 120", {"catches=8", "Image14=308"}},
      {"8300 state",
       {"lost=6", "Image2=403", "-Image2", "+Image21", "label1~jídelny!13 b.!", "timer+5", "timer-1", "timer-9",
        "label2=Šance: 5"}},
      {"9300 state", {"+Image2", "Image2=0", "+Image4", "timer+1"}},
      {"9400 state", {"lost=7", "label1~jídelny!11 b.!", "Image2=13", "timer-1", "timer-5", "+Image2"}}}},
    {"restart while lane 2 is escaped costs a chance on its next tick",
     {{"2900 click Form2 60 316", {"lost=0", "timer+2", "timer+6", "-Image17", "-Image20"}},
      {"3000 state", {"lost=1", "Image3=-14", "timer-2", "timer+6", "label2=Šance: 10"}},
      {"3800 state", {"Image3=392", "+Image3", "+Image13", "timer+2"}}}},
    {"restart just before lane 2's escape return",
     {{"3750 click Form2 60 316", {"lost=0", "timer+1", "timer+4"}},
      {"3800 state", {"Image3=392", "+Image13"}},
      {"3850 state", {"Image3=378", "Image2=416", "Image16=425", "lost=2"}}}},
    {"restart while lane 1 is off the lane",
     {{"300 click Form2 45 20", {"catches=1"}},
      {"500 click Form2 60 316", {"catches=0", "timer+1", "timer+9"}},
      {"600 state", {"Image2=52", "-Image2", "timer-9", "timer+1"}}}},
    {"restart just before lane 1's catch return",
     {{"300 click Form2 45 20", {"catches=1"}},
      {"1250 click Form2 60 316", {"catches=0"}},
      {"1300 state", {"+Image12", "Image2=0"}},
      {"1350 state", {"Image2=13", "+Image2", "-Image12", "timer-9"}}}},
    {"the second press of a double click runs no click, the third press does",
     {{"1700 click Form2 300 20", {"lost=1", "Image2=221"}},
      {"1750 click Form2 302 22", {"lost=1"}},
      {"1780 click Form2 302 22", {"lost=2"}}}},
    {"no pair beyond 2 pixels", {{"1700 click Form2 300 20", {"lost=1"}}, {"1750 click Form2 303 20", {"lost=2"}}}},
    {"a pair within 500 ms", {{"1700 click Form2 300 20", {"lost=1"}}, {"2200 click Form2 300 20", {"lost=1"}}}},
    {"no pair after 501 ms", {{"1700 click Form2 300 20", {"lost=1"}}, {"2201 click Form2 300 20", {"lost=2"}}}},
    {"release after the runner moved from under the pointer",
     {{"1700 press Form2 225 20", {"lost=0"}}, {"1900 release Form2 225 20", {"lost=0", "Image2=247"}}}},
    {"release inside the moved box",
     {{"1700 press Form2 300 20", {"lost=0"}}, {"1900 release Form2 300 20", {"lost=1", "Image2=247"}}}},
    {"runner hidden by its escape between press and release still clicks",
     {{"2700 press Form2 20 120", {"lost=0", "Image3=14"}},
      {"2800 release Form2 20 120", {"lost=2", "Image3=0", "-Image3"}}}},
    {"Konec hides the board, which then takes no click; DO TOHO shows it",
     {{"1700 click Form2 20 316", {}},
      {"1800 click Form2 240 20", {"lost=0"}},
      {"1900 click Form1 264 148", {}},
      {"2000 click Form2 270 20", {"lost=1"}}}},
};

TEST(ModelCases, GameAndModelAgreeOnTheTrickyRules) {
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Session s;
    std::vector<Event> events = {parseLine("0 click Form1 264 148")};
    ASSERT_FALSE(s.apply(events[0], 0));
    for (const auto& step : c.steps) {
      events.push_back(parseLine(step.line));
      if (auto d = s.apply(events.back(), events.size() - 1)) {
        ADD_FAILURE() << "at \"" << step.line << "\"\n" << report(events, *d);
        break;
      }
      for (const auto& check : step.checks)
        EXPECT_TRUE(holds(s.hunt().state(), check)) << step.line << ": " << check << "\n"
                                                    << s.hunt().state().full(s.hunt().now());
    }
  }
}

// --- The random player ----------------------------------------------------

class Player {
 public:
  // A player of some skill: at 0 it clicks about at random, at 90 it
  // mostly goes for runners inside their catch zones, and wins now and then.
  Player(std::uint64_t seed, const Hunt& hunt) : rng_(seed), hunt_(hunt) {
    static const int skills[] = {0, 40, 80, 90, 95};
    skill_ = skills[pick(5)];
  }

  // The next action: one event, or a press and its release, or the two
  // clicks of a double click.
  std::vector<Event> next() {
    if (hunt_.state().boardShown && !hunt_.state().shown[model::Image21] && pick(100) < skill_) {
      for (int i = 0, first = pick(4); i < 4; ++i) {
        const int lane = (first + i) % 4;
        if (catchable(lane)) {
          const auto [x, y] = inside(hunt_.box(kRunners[lane]), false);
          return {event(Event::Click, Window::Board, x, y)};
        }
      }
      const long long due = hunt_.nextDue() < 0 ? -1 : hunt_.nextDue() / kMs;  // wait for the next tick
      if (due >= t_) {
        t_ = due + pick(2) * pick(100);
        return {{Event::State, t_}};
      }
    }
    const int r = pick(100);
    if (!hunt_.state().boardShown && r < 50) return {event(Event::Click, Window::Welcome, 264, 148)};
    if (r < 30) {
      t_ = waitUntil(1500);
      return {{Event::State, t_}};
    }
    if (r < 65) {
      auto [x, y] = point();
      return {event(Event::Click, Window::Board, x, y)};
    }
    if (r < 80) {  // press, wait, release: capture
      auto [x, y] = point();
      std::vector<Event> out = {event(Event::Press, Window::Board, x, y, ++group_)};
      if (pick(5) == 0) {  // another press while the first holds the mouse
        t_ = waitUntil(300);
        const auto [x2, y2] = point();
        out.push_back(event(Event::Press, Window::Board, x2, y2, group_));
        if (pick(2) == 0) std::tie(x, y) = std::pair{x2, y2};
      }
      t_ = waitUntil(400);
      switch (pick(4)) {
        case 0:
          break;
        case 1:
          x += pick(81) - 40;
          break;
        case 2:
          x += pick(7) - 3;
          y += pick(7) - 3;
          break;
        default:
          std::tie(x, y) = point();
      }
      out.push_back(event(Event::Release, Window::Board, clampX(x), clampY(y), group_));
      return out;
    }
    if (r < 93) {  // a double click, or nearly one
      auto [x, y] = point();
      const Event first = event(Event::Click, Window::Board, x, y, ++group_);
      static const int gaps[] = {499, 500, 501};
      t_ += pick(4) == 0 ? gaps[pick(3)] : pick(601);
      const int d = pick(3) == 0 ? 3 : 2;
      return {first, event(Event::Click, Window::Board, clampX(x + pick(2 * d + 1) - d),
                           clampY(y + pick(2 * d + 1) - d), group_)};
    }
    if (r < 97) return {event(Event::Click, Window::Welcome, 264, 148)};
    if (r < 98) return {event(Event::Click, Window::Welcome, pick(2) ? 100 : 300, 20)};
    return {event(Event::Click, Window::Board, 20, 316)};  // "Konec" hides the board
  }

  long long time() const { return t_; }

 private:
  int pick(int n) { return static_cast<int>(rng_() % static_cast<std::uint64_t>(n)); }

  Event event(Event::Kind k, Window w, int x, int y, int group = 0) const { return {k, t_, w, x, y, group}; }

  // A wait: any length up to `most`, or onto a tick of a running timer, or
  // just before or after it.
  long long waitUntil(int most) {
    const Snapshot& s = hunt_.state();
    if (pick(2) == 0) {
      std::vector<int> on;
      for (int i = 0; i < 12; ++i)
        if (s.timerOn[i]) on.push_back(i);
      if (!on.empty()) {
        const int i = on[pick(static_cast<int>(on.size()))];
        long long at = s.due[i] / kMs + static_cast<long long>(pick(4)) * (i < 4 ? 100 : 1000);
        static const int offsets[] = {0, 0, 0, -1, 1};
        at += offsets[pick(5)];
        if (at >= t_) return at;
      }
      // or a multiple of 100 ms
      return (t_ / 100 + 1 + pick(most / 100 + 1)) * 100 + pick(3) - 1;
    }
    return t_ + (pick(4) == 0 ? pick(151) : pick(most + 1));
  }

  static constexpr const auto& kRunners = model::kRunners;

  // The runner of a lane (0 to 3) is shown inside its catch zone.
  bool catchable(int lane) const {
    return hunt_.state().shown[kRunners[lane]] && model::inCatchZone(lane + 1, hunt_.state().left[kRunners[lane]]);
  }

  // Where to click on the board: mostly on a runner, the more often inside
  // its catch zone, then markers, buttons, box edges and anywhere.
  std::pair<int, int> point() {
    static const Element markers[] = {model::Image4,  model::Image12, model::Image13, model::Image14,
                                      model::Image17, model::Image18, model::Image19, model::Image20};
    const int r = pick(100);
    if (r < 55) {
      int lane = pick(4);
      if (pick(2) == 0)
        for (int i = 0; i < 4; ++i)
          if (catchable(i) && pick(2) == 0) lane = i;
      return inside(hunt_.box(kRunners[lane]), pick(5) == 0);
    }
    if (r < 65) return inside(hunt_.box(markers[pick(8)]), pick(3) == 0);
    if (r < 75) return {60 + pick(3) - 1, 316};  // "Znovu"
    if (r < 78) return inside({0, 0, 481, 297}, false);
    if (r < 82) {  // the buttons' edges
      static const int xs[] = {39, 40, 41, 79, 80, 81};
      return {xs[pick(6)], 303 + pick(28)};
    }
    if (r < 85) {  // by the right and bottom edges of the client area, on it or just off it
      if (pick(2) == 0) return {477 + pick(6), pick(364)};
      return {pick(480), 361 + pick(6)};
    }
    return {pick(480), pick(364)};
  }

  // Points stay on the client area: a press elsewhere is not on the window.
  static int clampX(int x) { return std::clamp(x, 0, 479); }
  static int clampY(int y) { return std::clamp(y, 0, 363); }

  std::pair<int, int> inside(const Hunt::Box& b, bool edge) {
    int x = b.left + pick(b.width), y = b.top + pick(b.height);
    if (edge) {
      const int xs[] = {b.left - 1, b.left, b.left + b.width - 1, b.left + b.width};
      const int ys[] = {b.top - 1, b.top, b.top + b.height - 1, b.top + b.height};
      if (pick(2) == 0)
        x = xs[pick(4)];
      else
        y = ys[pick(4)];
    }
    return {clampX(x), clampY(y)};
  }

  std::mt19937_64 rng_;
  const Hunt& hunt_;
  long long t_ = 0;
  int group_ = 0;
  int skill_ = 0;
};

long long fromEnvironment(const char* name, long long fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoll(v) : fallback;
}

TEST(ModelRandomGames, GameFollowsTheModelAfterEveryTickAndEvent) {
  const long long games = fromEnvironment("PSOHONBA_MODEL_GAMES", 10000);
  const auto firstSeed = static_cast<std::uint64_t>(fromEnvironment("PSOHONBA_MODEL_SEED", 1));
  const auto began = std::chrono::steady_clock::now();
  long long events = 0, ticks = 0, won = 0, lost = 0;
  std::array<long long, model::kRules> hits{};
  const std::string winText = "Výborně!";
  for (long long g = 0; g < games; ++g) {
    const std::uint64_t seed = firstSeed + static_cast<std::uint64_t>(g);
    Session s;
    Player player(seed, s.hunt());
    std::mt19937_64 lengths(seed ^ 0x9E3779B97F4A7C15ull);
    const std::size_t length = 50 + lengths() % 151;
    std::vector<Event> played;
    bool sawWin = false, sawLoss = false;
    while (played.size() < length && player.time() < 60000) {
      for (const auto& e : player.next()) {
        played.push_back(e);
        if (auto d = s.apply(e, played.size() - 1)) {
          FAIL() << "seed " << seed << " (PSOHONBA_MODEL_SEED=" << seed << " PSOHONBA_MODEL_GAMES=1)\n"
                 << report(played, *d);
        }
        const std::string& m = s.hunt().state().label1;
        sawWin |= m.rfind(winText, 0) == 0;
        sawLoss |= !m.empty() && m.rfind(winText, 0) != 0;
      }
    }
    events += static_cast<long long>(played.size());
    ticks += s.ticks();
    for (int r = 0; r < model::kRules; ++r) hits[r] += s.hunt().hits()[r];
    won += sawWin;
    lost += sawLoss;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  std::printf(
      "%lld games from seed %llu: %lld events, %lld tick times compared, %lld games saw a win, %lld a loss; %.1f s\n",
      games, static_cast<unsigned long long>(firstSeed), events, ticks, won, lost, seconds);
  for (int r = 0; r < model::kRules; ++r) std::printf("  %-40s %lld\n", model::ruleName(r), hits[r]);
  // A run as long as the default one reaches every rule the model counts
  // and sees games won and lost.
  if (games >= 10000) {
    for (int r = 0; r < model::kRules; ++r) EXPECT_GT(hits[r], 0) << "never reached: " << model::ruleName(r);
    EXPECT_GT(won, 0) << "no game saw a win";
    EXPECT_GT(lost, 0) << "no game saw a loss";
  }
}

// --- The replay table, played by the model alone ----------------------------

namespace fs = std::filesystem;

std::vector<std::string> readLines(const fs::path& p) {
  std::ifstream f(p);
  std::vector<std::string> out;
  for (std::string l; std::getline(f, l);) out.push_back(l);
  return out;
}

// The model's output for a replay script: a state line for every "state",
// as psohonba-replay prints the game's. The scripts press no label, whose
// sizes the model would have to be told. Key presses go to the focused
// push button, which the model does not follow: a script with one fails.
std::vector<std::string> modelReplay(const fs::path& script) {
  Hunt hunt;
  std::vector<std::string> out;
  int number = 0;
  for (const std::string& line : readLines(script)) {
    ++number;
    std::istringstream in(line);
    std::string first, kind, form;
    if (!(in >> first) || first[0] == '#') continue;
    if (hunt.ended()) {
      ADD_FAILURE() << script.filename() << ':' << number << ": an event after the program's end";
      break;
    }
    const long long t = std::stoll(first);
    in >> kind;
    hunt.advanceTo(t * kMs);
    if (kind == "state") {
      out.push_back(hunt.state().line(t));
      continue;
    }
    int x = 0, y = 0;
    in >> form >> x >> y;
    if (kind == "key") {
      ADD_FAILURE() << script.filename() << ':' << number << ": the model follows no keys";
      break;
    }
    if (form == "Form3") continue;  // never shown: it takes no press
    const Window w = form == "Form1" ? Window::Welcome : form == "Form2" ? Window::Board : Window::Instructions;
    if (kind != "release") hunt.press(w, x, y);
    if (kind != "press") hunt.release(w, x, y);
  }
  return out;
}

class ModelReplay : public ::testing::TestWithParam<fs::path> {};

// The .expected files hold the game's own output: checked here against a
// source of their own.
TEST_P(ModelReplay, ModelGivesTheExpectedLines) {
  fs::path expected = GetParam();
  expected.replace_extension(".expected");
  const std::vector<std::string> want = readLines(expected), got = modelReplay(GetParam());
  ASSERT_FALSE(want.empty()) << expected;
  replay_table::expectSameLines(GetParam(), want, got, "model");
}

INSTANTIATE_TEST_SUITE_P(Scripts, ModelReplay, ::testing::ValuesIn(replay_table::scripts()), replay_table::testName);

}  // namespace
