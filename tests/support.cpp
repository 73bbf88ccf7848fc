#include "support.h"

#include <stdexcept>

#include "game/program.h"

namespace testing_support {

Program::Program() {
  if (!StartProgram(app, 0)) throw std::runtime_error(host.errors.back());
  app.start();
}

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

std::vector<unsigned char> bmpFile(int w, int h, const std::function<ui::Color(int, int)>& colour) {
  const int rowBytes = (w * 3 + 3) & ~3;
  std::vector<unsigned char> out(54 + static_cast<std::size_t>(rowBytes) * h, 0);
  auto put32 = [&](std::size_t at, unsigned v) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<unsigned char>(v >> (8 * i));
  };
  out[0] = 'B';
  out[1] = 'M';
  put32(2, static_cast<unsigned>(out.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<unsigned>(w));
  put32(22, static_cast<unsigned>(h));
  out[26] = 1;
  out[28] = 24;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const ui::Color c = colour(x, y);
      unsigned char* p = &out[54 + static_cast<std::size_t>(h - 1 - y) * rowBytes + 3 * x];
      p[0] = c.b;
      p[1] = c.g;
      p[2] = c.r;
    }
  return out;
}

ui::Bitmap bitmap(int w, int h, const std::function<ui::Color(int, int)>& colour) {
  const auto bytes = bmpFile(w, h, colour);
  return ui::Bitmap::fromBmp(bytes.data(), bytes.size());
}

}  // namespace testing_support
