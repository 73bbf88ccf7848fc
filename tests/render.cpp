// psohonba-render FORM MS [T:FORM:X:Y ...]: the pixels of one window of the
// real program, booted headless on the virtual clock, MS milliseconds after
// the windows' creation, as a binary PPM on standard output. Each T:FORM:X:Y
// is a click at client pixel X, Y of FORM (Form1, Form2, Form6) at T
// milliseconds, in the order given. The browser tests compare the page's
// canvas with it, the page running on the same virtual clock, and the
// end-to-end tests the screen of an enlarged desktop window.
#include <cstdio>
#include <sstream>
#include <string>

#include "tests/support.h"

namespace {

ui::Form* formNamed(const std::string& name) {
  if (name == "Form1") return Form1;
  if (name == "Form2") return Form2;
  if (name == "Form6") return Form6;
  return nullptr;
}

int usage() {
  std::fputs("usage: psohonba-render FORM MS [T:FORM:X:Y ...]\n", stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return usage();
  testing_support::Program p;
  for (int i = 3; i < argc; ++i) {
    std::istringstream in(argv[i]);
    long long t = 0;
    int x = 0, y = 0;
    std::string name;
    char c1 = 0, c2 = 0;
    if (!(in >> t >> c1) || c1 != ':' || !std::getline(in, name, ':') || !(in >> x >> c2 >> y) || c2 != ':')
      return usage();
    ui::Form* f = formNamed(name);
    if (!f) return usage();
    p.at(t);
    p.click(*f, x, y);
  }
  ui::Form* form = formNamed(argv[1]);
  if (!form) return usage();
  p.at(std::stoll(argv[2]));
  const ui::PixelBuffer& buf = form->buffer();
  std::printf("P6\n%d %d\n255\n", buf.width(), buf.height());
  for (int y = 0; y < buf.height(); ++y)
    for (int x = 0; x < buf.width(); ++x) {
      const std::uint32_t v = buf.row(y)[x];
      const unsigned char rgb[3] = {static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 8),
                                    static_cast<unsigned char>(v)};
      std::fwrite(rgb, 1, 3, stdout);
    }
  return 0;
}
