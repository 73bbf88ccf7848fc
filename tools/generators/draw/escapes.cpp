// The escape markers: the taunting signs a dog leaves behind when it gets
// away. Each is a red frame on white with one line of bold red letters
// inside it. The pictures are drawn transparent with white as the key colour,
// so on the board only the red shows and the scene shows through the sign.
#include "drawings.h"

namespace art {
namespace {

// Draws a sign of w by h pixels whose frame has its outer edge on the given
// corners and grows `thick` pixels inwards, with `words` centred in it. The
// words take 9-pixel letters, or 8-pixel ones when 9 would not leave a pixel
// of paper between them and the frame on either side.
Canvas sign(int w, int h, int x0, int y0, int x1, int y1, int thick, std::string_view words) {
  Canvas c(w, h, kWhite);
  c.frame(x0, y0, x1, y1, kRed, thick);

  const int left = x0 + thick, right = x1 - thick;  // the paper inside the frame
  const int top = y0 + thick, bottom = y1 - thick;
  const int room = right - left + 1 - 2;
  const int size = lettersWidth(words, 9) <= room ? 9 : 8;

  // The capitals are centred in the height; descenders may hang below them.
  const int x = left + (right - left + 1 - lettersWidth(words, size)) / 2;
  const int y = top + (bottom - top + 1 - size) / 2;
  drawLetters(c, x, y, words, kRed, size);
  return c;
}

}  // namespace

Canvas drawEscape1() { return sign(114, 34, 3, 4, 109, 30, 4, "Cha cha chá!"); }
Canvas drawEscape2() { return sign(107, 26, 3, 2, 105, 23, 3, "Nechytil, ha!!"); }
Canvas drawEscape3() { return sign(87, 26, 1, 2, 85, 24, 3, "HAF HAF!!"); }
Canvas drawEscape4() { return sign(89, 31, 3, 3, 84, 25, 3, "VRRRRR!!"); }

}  // namespace art
