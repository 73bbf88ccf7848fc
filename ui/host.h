// The window system as the UI layer sees it. The SDL host puts forms into
// real windows; the headless host keeps them in memory for tests. Neither the
// layer nor the game reads a clock: the host's loop passes time in.
#pragma once

#include <string>
#include <vector>

#include "ui/geometry.h"

namespace ui {

class Application;
class Form;
enum class Pointer;

// Size of a window's frame and title bar around its client area.
struct FrameExtents {
  int left = 0, top = 0, right = 0, bottom = 0;
};

class Host {
 public:
  virtual ~Host() = default;
  // Puts the window on the screen with its outer top-left corner at the
  // form's Left, Top and its client area of the form's client size, in front
  // of the program's other windows (unless it is minimised).
  virtual void showWindow(Form& form) = 0;
  virtual void hideWindow(Form& form) = 0;
  virtual void captionChanged(Form& /*form*/) {}
  // The form painted these parts of its client buffer: put them on screen.
  virtual void present(Form& form, const std::vector<Rect>& rects) = 0;
  virtual void setPointer(Pointer shape) = 0;
  // Frame and title bar of a window with these decorations.
  virtual FrameExtents frameExtents(const Form& form) const = 0;
  // The platform's error dialog; the event loop goes on.
  virtual void reportError(const std::string& message) = 0;
  // Delivers events and timer ticks until the application is terminated.
  virtual void runLoop(Application& app) = 0;
};

}  // namespace ui
