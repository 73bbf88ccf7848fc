// The list of every picture the game shows, with the function that draws
// each one. The drawing program writes them as BMP files into pictures/;
// the build embeds those files into the executable.
#pragma once

#include <string_view>
#include <vector>

#include "canvas.h"

namespace art {

// Pot animation of the welcome window (150 x 104 each).
Canvas drawPotClosed();  // Form1_Image1.bmp
Canvas drawPotOpen();    // Form1_Image2.bmp
// Application icon, 32 x 32 in 16 colours.
Canvas drawIcon();  // icon.bmp

// The board.
Canvas drawBackdrop();    // Form2_Image1.bmp, 494 x 302
Canvas drawEndPicture();  // Form2_Image21.bmp, 494 x 302
Canvas drawTally();       // Form2_Image5.bmp, 27 x 27 (shared by Image5 to Image11)
Canvas drawRunner1();     // Form2_Image2.bmp, 90 x 68
Canvas drawRunner2();     // Form2_Image3.bmp, 100 x 80
Canvas drawRunner3();     // Form2_Image15.bmp, 110 x 65
Canvas drawRunner4();     // Form2_Image16.bmp, 138 x 44
Canvas drawCatch1();      // Form2_Image12.bmp, 90 x 68
Canvas drawCatch2();      // Form2_Image14.bmp, 100 x 80
Canvas drawCatch3();      // Form2_Image18.bmp, 110 x 65
Canvas drawCatch4();      // Form2_Image19.bmp, 79 x 58
Canvas drawEscape1();     // Form2_Image4.bmp, 114 x 34
Canvas drawEscape2();     // Form2_Image13.bmp, 107 x 26
Canvas drawEscape3();     // Form2_Image17.bmp, 87 x 26
Canvas drawEscape4();     // Form2_Image20.bmp, 89 x 31

// Bold pixel lettering for signs and captions in the pictures: draws the
// UTF-8 text with its top-left at (x, y), letters `height` pixels tall
// (8, 9 or 12), and returns the x just past the last letter.
int drawLetters(Canvas& c, int x, int y, std::string_view utf8, RGB colour, int height);
// Width the same call would take, without drawing.
int lettersWidth(std::string_view utf8, int height);

struct PictureEntry {
  const char* file;  // file name inside pictures/
  Canvas (*draw)();
};
const std::vector<PictureEntry>& allPictures();

}  // namespace art
