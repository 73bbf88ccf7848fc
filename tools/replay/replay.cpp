// psohonba-replay: runs the real program headless on a virtual clock and
// replays a script read from standard input, one event a line, times in
// whole milliseconds from the creation of the windows, never going back:
//   T click FORM X Y      press and release of the left button at client X, Y
//   T press FORM X Y      the press alone
//   T release FORM X Y    the release alone
//   T key FORM KEY        a key pressed and released (tab, backtab, left,
//                         right, up, down, space, enter)
//   T state               prints the board's state
// Before an event at time T every timer tick due at or before T is
// delivered. Times run from 0 up to 864000000 (ten days): a script that
// reaches that far replays in about a second, since after the hunt ends only
// the welcome window's pot ticks, once a second. Blank lines and lines
// starting with # are skipped. Once the program has ended (the welcome
// window's "Konec"), no event may follow. A script error is reported with
// its line number, quoting at most the first few dozen characters of the
// offending word, and ends the run with exit code 2.
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "game/Unit1.h"
#include "game/Unit2.h"
#include "game/Unit3.h"
#include "game/Unit6.h"
#include "game/program.h"
#include "game/state.h"
#include "ui/headless.h"

namespace {

// The latest time a script may name, in milliseconds: ten days.
constexpr long long kMaxTime = 10LL * 24 * 60 * 60 * 1000;

// A word of the script as an error message quotes it: whole when short,
// else its first characters (not cutting a UTF-8 sequence) and its length.
std::string quoted(const std::string& word) {
  constexpr std::size_t kShown = 40;
  if (word.size() <= kShown + 3) return "'" + word + "'";
  std::size_t cut = kShown;
  while (cut > 0 && (static_cast<unsigned char>(word[cut]) & 0xC0) == 0x80) --cut;
  return "'" + word.substr(0, cut) + "...' (" + std::to_string(word.size()) + " characters)";
}

ui::Form* formNamed(const std::string& name) {
  if (name == "Form1") return Form1;
  if (name == "Form2") return Form2;
  if (name == "Form3") return Form3;
  if (name == "Form6") return Form6;
  return nullptr;
}

bool parseKey(const std::string& word, ui::Key& key, bool& shift) {
  static const std::pair<const char*, ui::Key> keys[] = {
      {"tab", ui::Key::Tab}, {"backtab", ui::Key::Tab}, {"left", ui::Key::Left},   {"right", ui::Key::Right},
      {"up", ui::Key::Up},   {"down", ui::Key::Down},   {"space", ui::Key::Space}, {"enter", ui::Key::Enter}};
  for (const auto& [name, k] : keys) {
    if (word == name) {
      key = k;
      shift = word == "backtab";
      return true;
    }
  }
  return false;
}

bool knownEvent(const std::string& event) {
  for (const char* e : {"state", "click", "press", "release", "key"})
    if (event == e) return true;
  return false;
}

int fail(int line, const std::string& why) {
  std::cerr << "psohonba-replay: line " << line << ": " << why << '\n';
  return 2;
}

}  // namespace

int main() {
  ui::HeadlessHost host;
  ui::Application app(host);
  if (!StartProgram(app, 0)) {
    std::cerr << "psohonba-replay: " << host.errors.back() << '\n';
    return 1;
  }
  app.start();

  std::string text;
  long long last = 0;
  int endedAt = 0;  // the line whose event ended the program
  for (int line = 1; std::getline(std::cin, text); ++line) {
    std::istringstream in(text);
    std::string first;
    if (!(in >> first) || first[0] == '#') continue;
    if (endedAt != 0)
      return fail(line, "the program ended at line " + std::to_string(endedAt) + "; nothing may follow");
    long long t = 0;
    std::size_t used = 0;
    try {
      t = std::stoll(first, &used);
    } catch (const std::exception&) {
      used = 0;
    }
    if (used != first.size() || t < 0) return fail(line, "bad time " + quoted(first));
    if (t > kMaxTime)
      return fail(line,
                  "time " + std::to_string(t) + " is past the latest, " + std::to_string(kMaxTime) + " (ten days)");
    if (t < last) return fail(line, "time goes back from " + std::to_string(last) + " to " + std::to_string(t));
    last = t;
    std::string event;
    if (!(in >> event)) return fail(line, "missing event");
    if (!knownEvent(event)) return fail(line, "unknown event " + quoted(event));

    app.advanceTo(ui::ms(t));
    app.flush();
    if (event == "state") {
      std::string extra;
      if (in >> extra) return fail(line, "unexpected " + quoted(extra));
      std::cout << BoardState(t) << '\n';
      continue;
    }
    std::string formName;
    if (!(in >> formName)) return fail(line, "missing window");
    ui::Form* form = formNamed(formName);
    if (!form) return fail(line, "unknown window " + quoted(formName));
    if (event == "key") {
      std::string word, extra;
      ui::Key key;
      bool shift = false;
      if (!(in >> word)) return fail(line, "missing key");
      if (!parseKey(word, key, shift)) return fail(line, "bad key " + quoted(word));
      if (in >> extra) return fail(line, "unexpected " + quoted(extra));
      app.keyDown(*form, key, shift);
      app.keyUp(*form, key);
    } else {
      long long x = 0, y = 0;
      std::string extra;
      if (!(in >> x >> y)) return fail(line, "bad coordinates");
      if (in >> extra) return fail(line, "unexpected " + quoted(extra));
      if (x < -100000 || x > 100000 || y < -100000 || y > 100000) return fail(line, "coordinates out of range");
      if (event != "release") app.mouseDown(*form, static_cast<int>(x), static_cast<int>(y));
      if (event != "press") app.mouseUp(*form, static_cast<int>(x), static_cast<int>(y));
    }
    app.flush();
    if (app.terminated()) endedAt = line;
  }
  return 0;
}
