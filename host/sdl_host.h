// The SDL2 window system under X11: every form in a top-level window of its
// own (created when first shown, kept until the program ends), painting from
// the forms' pixel buffers into the windows' surfaces, mouse and keyboard
// input, pointer shapes, the error dialog, and the one event loop, which reads
// the monotonic clock and passes the time to the application.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "ui/host.h"

struct SDL_Window;
struct SDL_Cursor;
struct SDL_Surface;
union SDL_Event;
struct SDL_WindowEvent;
struct _XDisplay;

namespace ui {
class Bitmap;
}

namespace host {

// The program's name as the desktop shows it in the taskbar and in dialog
// titles: the program file's name without its folder and without everything
// from its first dot, its first character as it is and the rest in lower case.
std::string programName();

class SdlHost : public ui::Host {
 public:
  // Frame and title bar assumed until a window has been put on the screen:
  // those of the default window manager theme (Openbox).
  static constexpr ui::FrameExtents kDefaultFrame{1, 20, 1, 5};

  // Opens the display; throws std::runtime_error when there is none.
  SdlHost();
  ~SdlHost() override;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  // The monotonic clock in microseconds: the time the loop passes in.
  static std::int64_t clockNow();

  void showWindow(ui::Form& form) override;
  void hideWindow(ui::Form& form) override;
  void captionChanged(ui::Form& form) override;
  void boundsChanged(ui::Form& form) override;
  void present(ui::Form& form, const std::vector<ui::Rect>& rects) override;
  void setPointer(ui::Pointer shape) override;
  ui::FrameExtents defaultFrame(const ui::Form& form) const override;
  void reportError(const std::string& message) override;
  void runLoop(ui::Application& app) override;

 private:
  struct Win {
    ui::Form* form;
    SDL_Window* sdl;
    std::uint32_t id;   // SDL's window id, as events name the window
    unsigned long xid;  // the X window
    // Its frame and title bar, once it has been on the screen.
    std::optional<ui::FrameExtents> frame{};
    bool exposed = false;  // uncovered since the last pass of the loop
  };

  Win* find(const ui::Form& form);
  const Win* find(const ui::Form& form) const;
  Win* find(std::uint32_t id);
  Win& create(ui::Form& form);
  void makeIcon(const ui::Bitmap& icon);
  void readFrame(Win& w);
  void placeOuterCorner(Win& w);
  void requestMaximized(Win& w);
  void dispatch(ui::Application& app, const SDL_Event& e);
  void windowEvent(ui::Application& app, const SDL_WindowEvent& e);
  void presentExposed();
  void wait(std::optional<std::int64_t> due);

  std::deque<Win> windows_;       // grows without moving the windows already there
  _XDisplay* display_ = nullptr;  // the X connection, from the first window
  int timerFd_ = -1;
  SDL_Surface* icon_ = nullptr;
  std::array<SDL_Cursor*, 3> cursors_{};  // arrow, cross, hand
  // The frame of the windows already on the screen, once one has been.
  std::optional<ui::FrameExtents> knownFrame_;
  std::string name_;
};

}  // namespace host
