// The pixel code's work for an instruction count under qemu-user
// (bench/arches/ipp.sh): the board's client area (480 × 364) enlarged by a
// scale into an image of the screen's 32-bit format, a number of times.
//   enlarge_count SCALE TIMES [16]   (16: into a 16-bit 5-6-5 image)
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "hosts/common/pixels.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: enlarge_count SCALE TIMES [16]\n");
    return 2;
  }
  const int scale = std::atoi(argv[1]), times = std::atoi(argv[2]);
  const bool narrow = argc > 3 && std::atoi(argv[3]) == 16;
  ui::PixelBuffer board;
  board.resize(480, 364);
  for (int y = 0; y < board.height(); ++y)
    for (int x = 0; x < board.width(); ++x) board.row(y)[x] = 0x010203u * static_cast<unsigned>(x ^ y);
  const host::PixelFormat format =
      narrow ? host::PixelFormat{16, 0xf800, 0x07e0, 0x001f} : host::PixelFormat{32, 0xff0000, 0x00ff00, 0x0000ff};
  const host::PixelConverter convert(format);
  const int w = board.width() * scale, h = board.height() * scale, pitch = w * convert.bytesPerPixel();
  std::vector<std::uint8_t> image(static_cast<std::size_t>(pitch) * h);
  unsigned sum = 0;
  for (int t = 0; t < times; ++t) {
    host::enlarge(board, {0, 0, board.width(), board.height()}, scale, convert, ui::clBlack, image.data(), pitch, w, h);
    sum += image[static_cast<std::size_t>(t) % image.size()];
  }
  return sum == 12345 ? 1 : 0;  // the work is used
}
