// Shared fixtures of the tests: the whole program booted headless on the
// virtual clock, and small helpers to build bitmaps and read pixels.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/Unit1.h"
#include "game/Unit2.h"
#include "game/Unit3.h"
#include "game/Unit6.h"
#include "ui/headless.h"

namespace testing_support {

// The real program: its four windows created at time 0, the welcome window
// shown, nothing else done.
struct Program {
  ui::HeadlessHost host;
  ui::Application app{host};
  Program();
  // Delivers every tick due up to `ms` after the windows' creation and
  // repaints.
  void at(long long ms);
  void press(ui::Form& f, int x, int y);
  void release(ui::Form& f, int x, int y);
  void click(ui::Form& f, int x, int y);
  void key(ui::Form& f, ui::Key k, bool shift = false);
  ui::Color pixel(const ui::Form& f, int x, int y) const { return f.buffer().color(x, y); }
};

// A bitmap of the given size, each pixel from `colour`.
ui::Bitmap bitmap(int w, int h, const std::function<ui::Color(int, int)>& colour);

}  // namespace testing_support
