/*
 * Pairs each bitmap's file name with the function that draws it, for callers that loop over the
 * table and call each function.
 */
#include "drawings.h"

namespace art {

const std::vector<PictureEntry>& allPictures() {
  // Static, so the returned reference outlives the call; entry order sets the order of writing,
  // checking and contact sheet layout.
  static const std::vector<PictureEntry> list = {
      {"Form1_Image1.bmp", drawPotClosed}, {"Form1_Image2.bmp", drawPotOpen},   {"icon.bmp", drawIcon},
      {"Form2_Image1.bmp", drawBackdrop},  {"Form2_Image21.bmp", drawEndPicture}, {"Form2_Image5.bmp", drawTally},
      {"Form2_Image2.bmp", drawRunner1},   {"Form2_Image3.bmp", drawRunner2},   {"Form2_Image15.bmp", drawRunner3},
      {"Form2_Image16.bmp", drawRunner4},  {"Form2_Image12.bmp", drawCatch1},   {"Form2_Image14.bmp", drawCatch2},
      {"Form2_Image18.bmp", drawCatch3},   {"Form2_Image19.bmp", drawCatch4},   {"Form2_Image4.bmp", drawEscape1},
      {"Form2_Image13.bmp", drawEscape2},  {"Form2_Image17.bmp", drawEscape3},  {"Form2_Image20.bmp", drawEscape4},
  };
  return list;
}

}  // namespace art
