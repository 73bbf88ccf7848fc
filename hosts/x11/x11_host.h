// The desktop host: every form in a top-level X window of its own, made
// with SDL2 (created when first shown, kept while shown and hidden), its
// pixels put on the screen through an image of the window's own format
// (hosts/x11/x11_image.h), enlarged by a whole-number scale on high-density
// screens, with mouse and keyboard input, pointer shapes, the error box,
// and the loop, which reads the monotonic clock and passes the time in. The
// host never waits on the window manager: a window is mapped without waiting
// for the manager to act, and the loop goes on whatever it does.
//
// The error box is SDL's message box, which blocks while it is open: it is
// shown by a process of its own (the program started again, which only
// shows the box: showErrorBox), so that the loop goes on meanwhile, and its
// end is the box's closing.
#pragma once

#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hosts/common/pixels.h"
#include "ui/host.h"

struct SDL_Window;
struct SDL_Cursor;
union SDL_Event;
struct SDL_WindowEvent;
struct _XDisplay;
union _XEvent;

namespace host::x11 {

class WindowImage;

class X11Host : public ui::Host {
 public:
  // Frame and title bar assumed until a window has been put on the screen:
  // those of the default window manager theme (Openbox), in device pixels.
  static constexpr ui::FrameExtents kDefaultFrame{1, 20, 1, 5};

  // Opens the display and chooses the scale; throws std::runtime_error when
  // there is no display.
  X11Host();
  ~X11Host() override;
  X11Host(const X11Host&) = delete;
  X11Host& operator=(const X11Host&) = delete;

  // The monotonic clock in microseconds: the time the loop passes in.
  static std::int64_t clockNow();
  // Device pixels per layer pixel.
  int scale() const { return scale_; }
  // The process that shows the error box: when the environment asks for a
  // box (kErrorBoxEnv, its owner's X window in kErrorBoxOwnerEnv), shows it
  // and returns the exit code; nothing otherwise.
  static constexpr const char* kErrorBoxEnv = "PSOHONBA_ERROR_BOX";
  static constexpr const char* kErrorBoxOwnerEnv = "PSOHONBA_ERROR_BOX_OWNER";
  static std::optional<int> showErrorBox();

  void showWindow(ui::Form& form) override;
  void hideWindow(ui::Form& form) override;
  void captionChanged(ui::Form& form) override;
  void boundsChanged(ui::Form& form) override;
  void present(ui::Form& form, const std::vector<ui::Rect>& rects) override;
  void setPointer(ui::Pointer shape) override;
  ui::FrameExtents defaultFrame(const ui::Form& form) const override;
  bool reportError(const std::string& message) override;
  void runLoop(ui::Application& app) override;

 private:
  struct Win {
    ui::Form* form = nullptr;
    SDL_Window* sdl = nullptr;
    std::uint32_t id = 0;          // SDL's window id, as events name the window
    unsigned long xid = 0;         // the X window
    int deviceW = 0, deviceH = 0;  // the client area in device pixels
    // Its frame and title bar in device pixels, read each time it is mapped.
    std::optional<ui::FrameExtents> frame{};
    bool shown = false;   // shown by the program
    bool mapped = false;  // on the screen (the X server has mapped it)
    // While a shown window waits for its mapping, the request is repeated
    // now and then: a window manager that stopped may never answer it, and
    // once it has gone the X server maps the window itself.
    std::int64_t remapAt = 0;
    bool raise = false;    // to be raised and activated once mapped
    bool exposed = false;  // uncovered since the last pass of the loop
    std::unique_ptr<x11::WindowImage> image;
  };

  Win* find(const ui::Form& form);
  Win* findSdl(std::uint32_t id);
  Win* findX(unsigned long xid);
  Win& create(ui::Form& form);
  // Destroys a window's SDL window and forgets it; `destroyedOutside` when
  // another client has destroyed the X window already.
  void forget(Win& w, bool destroyedOutside = false);
  void map(Win& w);
  void mapped(ui::Application& app, Win& w);
  void placeOuterCorner(Win& w);
  ui::FrameExtents frameInLayer(const ui::FrameExtents& device) const;
  void dispatch(ui::Application& app, const SDL_Event& e);
  void windowEvent(ui::Application& app, const SDL_WindowEvent& e);
  void x11Event(ui::Application& app, const _XEvent& e);
  static int keepX11Event(void* self, SDL_Event* e);
  void presentExposed();
  void retryMaps(std::int64_t now);
  void wait(std::optional<std::int64_t> due);
  // Whether the error box's process has ended (the box was closed); then
  // it is reaped.
  bool errorBoxEnded();

  std::list<Win> windows_;        // a window forgotten leaves the others where they are
  _XDisplay* display_ = nullptr;  // the X connection, from the first window
  PixelFormat format_;            // of the screen, from the first window
  unsigned long frameExtentsAtom_ = 0;
  int timerFd_ = -1;
  // The open error box: its process, and a pipe that ends with it.
  int boxPid_ = -1;
  int boxFd_ = -1;
  int scale_ = 1;
  std::vector<unsigned long> icon_;       // _NET_WM_ICON data, made with the first window
  std::array<SDL_Cursor*, 3> cursors_{};  // arrow, cross, hand
  // The frame of the windows already on the screen, once one has been.
  std::optional<ui::FrameExtents> knownFrame_;
  std::string name_;
};

}  // namespace host::x11
