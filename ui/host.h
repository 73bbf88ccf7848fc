// The window system as the UI layer sees it. A host puts forms on a real
// screen (the desktop host on SDL2 and X11, the web page's host, the Windows
// host) or keeps them in memory (the headless host of the tests); it turns
// its platform's events into calls of the Application at any time (also from
// inside a call of its own), passes the time in, and shows the pixels it is
// given. Every rule of the layer (sizes, placement, timers, the loop's
// policy) lives in the layer; a host only carries out what this interface
// asks.
#pragma once

#include <string>
#include <vector>

#include "ui/description.h"
#include "ui/geometry.h"

namespace ui {

class Application;
class Form;
enum class Pointer;

// Size of a window's frame and title bar around its client area.
struct FrameExtents {
  int left = 0, top = 0, right = 0, bottom = 0;
  friend bool operator==(const FrameExtents&, const FrameExtents&) = default;
};

// The frame of a classic desktop: a 4-pixel sizeable border, an 18-pixel
// title bar with a 1-pixel gap under it, and corners that resize both ways
// for 16 pixels along each side. The web page draws it around every window,
// every size of its style taken from here; the headless host assumes it.
struct ClassicFrame {
  int border, titleBar, gap, corner;
  constexpr FrameExtents extents() const { return {border, border + titleBar + gap, border, border}; }
};
inline constexpr ClassicFrame kClassic{4, 18, 1, 16};
inline constexpr FrameExtents kClassicFrame = kClassic.extents();

// A box of a window's title bar: not there, there but greyed out, or there
// and taking presses.
enum class TitleBox { Absent, Disabled, Enabled };

// What the window system draws around a window's client area, as the form's
// settings ask for it (Form::decoration). Every window has a title bar with
// its caption and can be moved by it.
struct Decoration {
  bool icon = false;      // the application icon, which opens the system menu
  bool closeBox = false;  // closes the window (a close request)
  TitleBox minimizeBox = TitleBox::Absent;
  TitleBox maximizeBox = TitleBox::Absent;  // maximises, and restores a maximised window
  bool sizeable = false;                    // a border that resizes the window
  friend bool operator==(const Decoration&, const Decoration&) = default;
};

class Host {
 public:
  virtual ~Host() = default;
  // Puts the window on the screen, creating it the first time: its outer
  // top-left corner at the form's Left, Top, its client area of the form's
  // client size, in the form's window state, in front of the program's other
  // windows (unless it is minimised). The host reports the frame it finds
  // through Application::windowFrameKnown.
  virtual void showWindow(Form& form) = 0;
  virtual void hideWindow(Form& form) = 0;
  virtual void captionChanged(Form& /*form*/) {}
  // The program moved or resized a shown window (outer corner, client size).
  virtual void boundsChanged(Form& /*form*/) {}
  // The form painted these parts of its client buffer: put them on screen.
  virtual void present(Form& form, const std::vector<Rect>& rects) = 0;
  // What a shown window shows, in words, for a reader of the screen: told
  // when the window is first painted and again each time it changes (a
  // text, the focus, an element shown or hidden), never when it has not.
  virtual void describe(Form& /*form*/, const Description& /*description*/) {}
  virtual void setPointer(Pointer shape) = 0;
  // The layer handed activation on after the active window was hidden or
  // minimised: to this window, the shown one active last (nullptr: none of
  // the program's windows). A host whose window system leaves that choice
  // to the program (the web page) makes it the active window, in front, and
  // reports nothing back; a window manager that chooses for itself (X11's,
  // Windows') ignores it and reports its own choice as an activation.
  virtual void activated(Form* /*form*/) {}
  // The frame and title bar that a window of this form is expected to get,
  // until the host has reported the real one.
  virtual FrameExtents defaultFrame(const Form& form) const = 0;
  // Shows the platform's message box with a failure's message, outside
  // every call of the layer, one at a time (the layer's rule of the error
  // box). Returns whether the box is still open: then the host reports its
  // closing through Application::errorBoxClosed. A box that runs an event
  // loop of its own (a Win32 message box) returns once closed, having
  // passed the time in meanwhile as the host's loop does: the ticks go on
  // and the windows are painted while a box is open, and the layer refuses
  // the input on the program's windows.
  virtual bool reportError(const std::string& message) = 0;
  // Runs the event loop (Application::eventArrives, Application::pass)
  // until the application is terminated. A host whose platform calls it
  // back instead (a web page) arms its first wake-up and returns.
  virtual void runLoop(Application& app) = 0;
};

}  // namespace ui
