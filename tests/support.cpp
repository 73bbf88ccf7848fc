/*
 * Boots the program on a headless host and feeds it time, mouse and keys, flushing after these so
 * a test sees the repainted state.
 */
#include "support.h"

#include <stdexcept>
#include <utility>

#include "game/program.h"

namespace testing_support {

Program::Program() {
  // Throwing ends the test, as a constructor can't return failure; back() needs at least one
  // recorded error.
  if (!StartProgram(app, 0)) throw std::runtime_error(host.errors.back());
  app.start();
}

// Absolute time, not a step: at(150) then at(200) advances 50 ms.
void Program::at(long long ms) {
  app.advanceTo(ui::ms(ms));
  app.flush();
}

void Program::press(ui::Form& f, int x, int y) {
  app.mouseDown(f, x, y);
  app.flush();
}

void Program::release(ui::Form& f, int x, int y) {
  app.mouseUp(f, x, y);
  app.flush();
}

void Program::click(ui::Form& f, int x, int y) { ui::click(app, f, x, y); }

void Program::key(ui::Form& f, ui::Key k, bool shift) {
  app.keyDown(f, k, shift);
  app.keyUp(f, k);
  app.flush();
}

ui::Bitmap bitmap(int w, int h, const std::function<ui::Color(int, int)>& colour) {
  std::vector<std::uint32_t> pixels;
  // Rows go top down, so (x, y) lands at y * w + x: with w = 3, (1, 2) is entry 7.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) pixels.push_back(colour(x, y).pixel());
  return ui::Bitmap(w, h, std::move(pixels));
}

}  // namespace testing_support
