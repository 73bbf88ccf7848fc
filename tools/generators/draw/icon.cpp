// The application icon: a dog's head seen from the front, 32 x 32, drawn
// only in colours of the 16-colour VGA palette so that it survives the
// conversion to a 16-colour icon unchanged. White is kept for the ground
// around the head alone, so a white key makes the icon's corners clear;
// nothing inside the head is white.
#include <vector>

#include "drawings.h"

namespace art {
namespace {

// Mirrors a shape drawn on the left half of the face onto the right half,
// about the face's middle between columns 15 and 16.
std::vector<Pt> mirrored(const std::vector<Pt>& pts) {
  std::vector<Pt> out;
  for (const Pt& p : pts) out.push_back({31 - p.x, p.y});
  return out;
}

}  // namespace

Canvas drawIcon() {
  Canvas c(32, 32);

  // Head: a rounded silver-grey face, a little narrower at the brow than at
  // the cheeks, with a black outline.
  const std::vector<Pt> head = {{11, 3},  {20, 3},  {24, 6}, {26, 11}, {26, 19}, {24, 24},
                                {20, 27}, {11, 27}, {7, 24}, {5, 19},  {5, 11},  {7, 6}};
  c.fillPolygon(head, kLightGrey);
  c.polygon(head, kBlack);

  // A grey patch round the right eye, the kind of spot a mongrel has.
  c.fillEllipse(20, 12, 3, 3, kGrey);

  // Floppy dark-red ears hanging down both sides of the head.
  const std::vector<Pt> ear = {{9, 3}, {5, 4}, {1, 10}, {0, 17}, {2, 21}, {5, 20}, {8, 14}, {10, 6}};
  for (const auto& e : {ear, mirrored(ear)}) {
    c.fillPolygon(e, kDarkRed);
    c.polygon(e, kBlack);
  }

  // Eyes: black with a grey glint in their upper left.
  for (int x : {10, 19}) {
    c.fillRect(x, 11, x + 2, 13, kBlack);
    c.set(x, 11, kGrey);
  }

  // Muzzle: a lighter bulge outlined below the eyes, with a big black nose.
  c.line(10, 20, 12, 23, kBlack);
  c.line(21, 20, 19, 23, kBlack);
  c.fillRect(13, 16, 18, 18, kBlack);
  c.line(14, 19, 17, 19, kBlack);
  c.set(14, 16, kGrey);  // shine on the nose
  // Mouth: a line down from the nose, curling out to both sides.
  c.line(15, 19, 15, 21, kBlack);
  c.line(16, 19, 16, 21, kBlack);
  c.line(12, 23, 14, 22, kBlack);
  c.line(19, 23, 17, 22, kBlack);
  // The tongue lolling out of the open mouth.
  c.fillRect(14, 22, 17, 24, kRed);
  c.line(15, 25, 16, 25, kRed);
  c.line(13, 23, 13, 24, kBlack);
  c.line(18, 23, 18, 24, kBlack);
  c.set(14, 25, kBlack);
  c.set(17, 25, kBlack);
  c.line(15, 26, 16, 26, kBlack);
  c.line(15, 23, 15, 24, kDarkRed);  // the tongue's middle groove

  // A red collar below the chin with a yellow tag.
  c.fillRect(8, 27, 23, 29, kRed);
  c.line(8, 30, 23, 30, kBlack);
  c.line(7, 27, 7, 29, kBlack);
  c.line(24, 27, 24, 29, kBlack);
  c.fillRect(15, 29, 16, 31, kYellow);
  c.set(14, 30, kBlack);
  c.set(17, 30, kBlack);
  c.line(15, 31, 16, 31, kBlack);
  return c;
}

}  // namespace art
