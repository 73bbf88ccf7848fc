// The contact sheet: every picture of the game enlarged three times on one
// grey page, each with its file name under it, for looking the drawings over
// at a glance. In the pictures the board draws transparent, the key colour
// (white) is shown as a green check, so that what the board leaves undrawn
// can be told from what it draws white. The sheet is written as a binary PPM.
#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "drawings.h"

namespace art {
namespace {

constexpr int kScale = 3;
constexpr int kGap = 16;          // between pictures and around the page
constexpr int kLabelGap = 5;      // between a picture and its name
constexpr int kLabelHeight = 12;  // letter size of the names
constexpr int kPageWidth = 1520;  // a row is closed once the next picture would pass this
constexpr RGB kPage{150, 150, 150};
constexpr RGB kEdge{64, 64, 64};
constexpr RGB kCheckLight{0, 255, 128};
constexpr RGB kCheckDark{0, 200, 100};

// The pictures the board draws whole, white pixels included.
bool opaque(const std::string& file) {
  static const std::set<std::string> files = {"Form2_Image1.bmp", "Form2_Image5.bmp", "Form2_Image21.bmp", "icon.bmp"};
  return files.count(file) > 0;
}

struct Cell {
  std::string file;
  Canvas picture;
  int x = 0, y = 0, width = 0, height = 0;
};

bool writePpm(const Canvas& c, const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  std::fprintf(f, "P6\n%d %d\n255\n", c.width(), c.height());
  std::vector<unsigned char> row(static_cast<std::size_t>(c.width()) * 3);
  for (int y = 0; y < c.height(); ++y) {
    for (int x = 0; x < c.width(); ++x) {
      const RGB p = c.get(x, y);
      row[3 * x] = p.r;
      row[3 * x + 1] = p.g;
      row[3 * x + 2] = p.b;
    }
    std::fwrite(row.data(), 1, row.size(), f);
  }
  return std::fclose(f) == 0;
}

}  // namespace

bool writeContactSheet(const std::string& path) {
  // Lay the pictures out in rows, in the order of the list.
  std::vector<Cell> cells;
  int x = kGap, y = kGap, rowHeight = 0, pageWidth = 0;
  for (const auto& entry : allPictures()) {
    Cell cell{entry.file, entry.draw()};
    cell.width = std::max(cell.picture.width() * kScale, lettersWidth(entry.file, kLabelHeight));
    cell.height = cell.picture.height() * kScale + kLabelGap + kLabelHeight + 3;
    if (x > kGap && x + cell.width > kPageWidth) {
      x = kGap;
      y += rowHeight + kGap;
      rowHeight = 0;
    }
    cell.x = x;
    cell.y = y;
    x += cell.width + kGap;
    rowHeight = std::max(rowHeight, cell.height);
    pageWidth = std::max(pageWidth, x);
    cells.push_back(std::move(cell));
  }

  Canvas page(pageWidth, y + rowHeight + kGap, kPage);
  for (const Cell& cell : cells) {
    const Canvas& p = cell.picture;
    const bool keyed = !opaque(cell.file) && p.get(0, p.height() - 1) == kWhite;
    const int w = p.width() * kScale, h = p.height() * kScale;
    page.frame(cell.x - 1, cell.y - 1, cell.x + w, cell.y + h, kEdge);
    for (int py = 0; py < h; ++py)
      for (int px = 0; px < w; ++px) {
        RGB c = p.get(px / kScale, py / kScale);
        if (keyed && c == kWhite) c = ((px / 6 + py / 6) % 2 == 0) ? kCheckLight : kCheckDark;
        page.set(cell.x + px, cell.y + py, c);
      }
    drawLetters(page, cell.x, cell.y + h + kLabelGap, cell.file, kBlack, kLabelHeight);
  }
  if (!writePpm(page, path)) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace art
