// psohonba-replay: runs the real program headless on a virtual clock and
// replays a script read from standard input, one event a line, times in
// milliseconds from the creation of the windows, never going back:
//   T click FORM X Y      press and release of the left button at client X, Y
//   T press FORM X Y      the press alone
//   T release FORM X Y    the release alone
//   T key FORM KEY        a key pressed and released (tab, backtab, left,
//                         right, up, down, space, enter)
//   T state               prints the board's state
// Before an event at time T every timer tick due at or before T is
// delivered. Blank lines and lines starting with # are skipped. A script
// error is reported with its line number and ends the run with exit code 2.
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

int fail(int line, const std::string& why) {
  std::cerr << "psohonba-replay: line " << line << ": " << why << '\n';
  return 2;
}

}  // namespace

int main() {
  ui::HeadlessHost host;
  ui::Application app(host);
  app.setNow(0);
  try {
    CreateForms(app);
  } catch (const std::exception& e) {
    std::cerr << "psohonba-replay: " << e.what() << '\n';
    return 1;
  }
  app.start();

  std::string text;
  long long last = 0;
  for (int line = 1; std::getline(std::cin, text); ++line) {
    std::istringstream in(text);
    std::string first;
    if (!(in >> first) || first[0] == '#') continue;
    long long t = 0;
    std::size_t used = 0;
    try {
      t = std::stoll(first, &used);
    } catch (const std::exception&) {
      used = 0;
    }
    if (used != first.size() || t < 0) return fail(line, "bad time '" + first + "'");
    if (t < last) return fail(line, "time goes back from " + std::to_string(last) + " to " + std::to_string(t));
    last = t;
    std::string event;
    if (!(in >> event)) return fail(line, "missing event");

    app.advanceTo(ui::ms(t));
    app.flush();
    if (event == "state") {
      std::string extra;
      if (in >> extra) return fail(line, "unexpected '" + extra + "'");
      std::cout << BoardState(t) << '\n';
      continue;
    }
    std::string formName;
    if (!(in >> formName)) return fail(line, "missing window");
    ui::Form* form = formNamed(formName);
    if (!form) return fail(line, "unknown window '" + formName + "'");
    if (event == "key") {
      std::string word, extra;
      ui::Key key;
      bool shift = false;
      if (!(in >> word) || !parseKey(word, key, shift)) return fail(line, "bad key '" + word + "'");
      if (in >> extra) return fail(line, "unexpected '" + extra + "'");
      app.keyDown(*form, key, shift);
      app.keyUp(*form, key);
    } else if (event == "click" || event == "press" || event == "release") {
      long long x = 0, y = 0;
      std::string extra;
      if (!(in >> x >> y)) return fail(line, "bad coordinates");
      if (in >> extra) return fail(line, "unexpected '" + extra + "'");
      if (x < -100000 || x > 100000 || y < -100000 || y > 100000) return fail(line, "coordinates out of range");
      if (event != "release") app.mouseDown(*form, static_cast<int>(x), static_cast<int>(y));
      if (event != "press") app.mouseUp(*form, static_cast<int>(x), static_cast<int>(y));
    } else {
      return fail(line, "unknown event '" + event + "'");
    }
    app.flush();
    if (app.terminated()) break;
  }
  return 0;
}
