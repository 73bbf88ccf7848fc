// The Windows host: every form in a top-level window of its own, owned by one
// hidden-looking program window that carries the program's only taskbar entry
// (its Close ends the program); the layer's pixels shown as a top-down 32-bit
// DIB in WM_PAINT, enlarged by a whole-number scale per monitor on
// high-density screens (the shared rule of hosts/common/scale.h); mouse, keyboard,
// close requests, activation, moves, sizes and window states handed to the
// layer's one door; pointer shapes, the icon, the error box; and the loop,
// which waits on the next due tick and on input together and passes the
// high-resolution clock in.
//
// Windows calls a window procedure from inside the system's own calls
// (ShowWindow sends activation and size messages before it returns): every
// report goes to the layer at once, which holds back what arrives while it
// is inside a call. The error box (MessageBoxW) runs a message loop of its
// own, shown from the loop outside every call of the layer: a timer of the
// program window passes the time in meanwhile, so that the ticks go on and the windows are
// painted, and the program's other windows are disabled, as the box's
// owner is, refusing presses.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <list>
#include <optional>
#include <string>
#include <vector>

#include "ui/host.h"

namespace ui {
class Application;
}

namespace host::win32 {

// The program's name as the taskbar and the error box show it: the program
// file's name without its folder and without everything from its first
// dot, its first character as it is and the rest in lower case.
std::wstring programName();
std::wstring utf16(const std::string& s);

// The window class of the program window, and the message that moves the
// virtual clock (tests: PSOHONBA_CLOCK=virtual; the lParam is the time in
// milliseconds since the windows' creation).
inline constexpr const wchar_t* kProgramClass = L"Psohonba.Program";
inline constexpr const wchar_t* kFormClass = L"Psohonba.Form";
inline constexpr const wchar_t* kAdvanceMessage = L"Psohonba.AdvanceTo";

class Win32Host : public ui::Host {
 public:
  // On a virtual clock the time is 0 until a kAdvanceMessage moves it.
  explicit Win32Host(bool virtualClock);
  ~Win32Host() override;
  Win32Host(const Win32Host&) = delete;
  Win32Host& operator=(const Win32Host&) = delete;

  // The time the loop passes in, in microseconds.
  std::int64_t now() const;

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
    HWND hwnd = nullptr;
    int scale = 1;
    UINT dpi = 96;
    bool tracking = false;             // TrackMouseEvent asked for the leave
    std::vector<std::uint32_t> image;  // the enlarged pixels (scale > 1)
  };

  static LRESULT CALLBACK formProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  static LRESULT CALLBACK programProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  LRESULT formMessage(Win& w, UINT msg, WPARAM wp, LPARAM lp);

  Win* find(const ui::Form& form);
  Win* find(HWND hwnd);
  Win& create(ui::Form& form);
  // Hands a report to the layer, at the time it arrives.
  void deliver(const std::function<void(ui::Application&)>& report);
  DWORD styleOf(const ui::Form& form) const;
  // The frame and title bar of a form's window at a density, in device
  // pixels, and in layer pixels rounded up.
  ui::FrameExtents deviceFrame(const ui::Form& form, UINT dpi) const;
  ui::FrameExtents layerFrame(const ui::Form& form, UINT dpi, int scale) const;
  int scaleFor(UINT dpi) const;
  // The outer rectangle of a form's normal bounds, in screen pixels.
  RECT normalRect(const Win& w) const;
  // Puts a shown window in its normal state at its form's normal bounds.
  void place(Win& w);
  // Gives a hidden window its normal bounds, in whatever state Windows
  // still keeps it.
  void placeHidden(Win& w);
  void paint(Win& w);
  void windowPosChanged(Win& w);
  void setIcons(HWND hwnd, UINT dpi);
  void wait(std::optional<std::int64_t> due);
  // Shows the error box waiting to be shown, and reports its closing.
  void showBox();
  // While the error box is open: passes the time in and sets the program
  // window's timer for the next due tick.
  void passDuringBox();

  bool virtualClock_;
  std::int64_t virtualNow_ = 0;
  LARGE_INTEGER frequency_{};
  std::optional<int> fixedScale_;  // PSOHONBA_SCALE
  HINSTANCE instance_ = nullptr;
  HWND program_ = nullptr;
  HANDLE timer_ = nullptr;
  std::optional<std::int64_t> armedFor_;  // the tick the timer is set for
  UINT advanceMessage_ = 0;
  std::vector<HICON> icons_;  // 16, 32 and 48 pixels, made with the first window
  HCURSOR cursor_ = nullptr;
  std::list<Win> windows_;
  ui::Application* app_ = nullptr;
  std::wstring name_;
  std::optional<std::string> boxMessage_;  // the error box's, until it shows
};

}  // namespace host::win32
