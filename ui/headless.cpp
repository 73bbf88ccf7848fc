/*
 * Tracks shown forms in a list and records presented rectangles, for callers to inspect in memory.
 */
#include "ui/headless.h"

#include <algorithm>

namespace ui {

void HeadlessHost::showWindow(Form& form) {
  // Erasing first keeps each form listed once and brings one shown again to the front.
  stacking.erase(std::remove(stacking.begin(), stacking.end(), &form), stacking.end());
  stacking.push_back(&form);
}

void HeadlessHost::hideWindow(Form& form) {
  stacking.erase(std::remove(stacking.begin(), stacking.end(), &form), stacking.end());
}

void HeadlessHost::present(Form&, const std::vector<Rect>& rects) {
  ++presents;
  presented.insert(presented.end(), rects.begin(), rects.end());
}

void click(Application& app, Form& form, int x, int y) {
  app.mouseDown(form, x, y);
  app.mouseUp(form, x, y);
  app.flush();
}

}  // namespace ui
