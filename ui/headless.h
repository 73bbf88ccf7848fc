// The headless window system: forms live in memory, their pixel buffers are
// the screen, and time is whatever the caller says. Tests and the replay tool
// run the real program on it.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "ui/application.h"
#include "ui/host.h"

namespace ui {

class HeadlessHost : public Host {
 public:
  void showWindow(Form& form) override;
  void hideWindow(Form& form) override;
  void present(Form& form, const std::vector<Rect>& rects) override;
  void describe(Form& form, const Description& d) override {
    described[&form] = d;
    ++describes;
  }
  void setPointer(Pointer shape) override { pointer = shape; }
  void activated(Form* form) override { handedTo.push_back(form); }
  FrameExtents defaultFrame(const Form&) const override { return kClassicFrame; }
  // The message box closes at once, unless a test keeps it open (and closes
  // it with Application::errorBoxClosed).
  bool reportError(const std::string& message) override {
    errors.push_back(message);
    return keepBoxOpen;
  }
  void runLoop(Application&) override {}

  // Shown windows, back to front.
  std::vector<Form*> stacking;
  Pointer pointer = Pointer::Arrow;
  std::vector<std::string> errors;
  bool keepBoxOpen = false;
  // Each window the layer handed activation to after a hide or a minimise
  // (nullptr: none).
  std::vector<Form*> handedTo;
  // Every rectangle handed over for presenting, and how many hand-overs.
  std::vector<Rect> presented;
  int presents = 0;
  // The description last told of each window, and how many were told.
  std::map<const Form*, Description> described;
  int describes = 0;
};

inline constexpr std::int64_t ms(std::int64_t v) { return v * 1000; }

// A press and release of the left button at client pixel (x, y), both at
// the application's current time, followed by a repaint.
void click(Application& app, Form& form, int x, int y);

}  // namespace ui
