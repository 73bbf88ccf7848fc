#include "hosts/win32/win32_host.h"

#include <windowsx.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "hosts/common/icon.h"
#include "hosts/common/pixels.h"
#include "hosts/common/program_name.h"
#include "hosts/common/scale.h"
#include "ui/application.h"
#include "ui/bitmap.h"
#include "ui/controls.h"
#include "ui/form.h"

// Windows 10's high-resolution waitable timer (mingw's headers may lack it).
#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace host::win32 {

namespace {

constexpr int kIconSizes[] = {16, 32, 48};
// The program window's timer that passes the time in while the error box
// is open.
constexpr UINT_PTR kBoxTimer = 1;
// The program window's message that shows the error box.
constexpr UINT kShowBoxMessage = WM_APP + 1;

ui::Key keyOf(WPARAM vk) {
  switch (vk) {
    case VK_TAB:
      return ui::Key::Tab;
    case VK_LEFT:
      return ui::Key::Left;
    case VK_RIGHT:
      return ui::Key::Right;
    case VK_UP:
      return ui::Key::Up;
    case VK_DOWN:
      return ui::Key::Down;
    case VK_SPACE:
      return ui::Key::Space;
    case VK_RETURN:
      return ui::Key::Enter;
    default:
      return ui::Key::Other;
  }
}

// An icon of `size` pixels from the program's picture (hosts/common/icon.h).
HICON makeIcon(const ui::Bitmap& picture, int size) {
  BITMAPV5HEADER h{};
  h.bV5Size = sizeof h;
  h.bV5Width = size;
  h.bV5Height = -size;  // top-down
  h.bV5Planes = 1;
  h.bV5BitCount = 32;
  h.bV5Compression = BI_BITFIELDS;
  h.bV5RedMask = 0x00ff0000;
  h.bV5GreenMask = 0x0000ff00;
  h.bV5BlueMask = 0x000000ff;
  h.bV5AlphaMask = 0xff000000;
  void* bits = nullptr;
  HDC dc = GetDC(nullptr);
  HBITMAP color = CreateDIBSection(dc, reinterpret_cast<BITMAPINFO*>(&h), DIB_RGB_COLORS, &bits, nullptr, 0);
  ReleaseDC(nullptr, dc);
  if (!color) return nullptr;
  const std::vector<std::uint32_t> pixels = iconPixels(picture, size);
  std::copy(pixels.begin(), pixels.end(), static_cast<std::uint32_t*>(bits));
  HBITMAP mask = CreateBitmap(size, size, 1, 1, nullptr);
  ICONINFO info{};
  info.fIcon = TRUE;
  info.hbmMask = mask;
  info.hbmColor = color;
  HICON icon = CreateIconIndirect(&info);
  DeleteObject(mask);
  DeleteObject(color);
  return icon;
}

}  // namespace

std::wstring utf16(const std::string& s) {
  if (s.empty()) return {};
  const int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), out.data(), n);
  return out;
}

std::wstring programName() { return utf16(host::programName()); }

// --- Set-up -----------------------------------------------------------------

Win32Host::Win32Host(bool virtualClock) : virtualClock_(virtualClock), name_(programName()) {
  QueryPerformanceFrequency(&frequency_);
  instance_ = GetModuleHandleW(nullptr);
  if (const char* setting = std::getenv("PSOHONBA_SCALE"); setting && *setting) {
    const ScaleChoice choice = chooseScaleForDpi(setting, 96);
    if (choice.warning.empty()) {
      fixedScale_ = choice.scale;
    } else {
      printMessage(choice.warning);
    }
  }
  // A timer of the system's finest resolution where there is one.
  timer_ = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS);
  if (!timer_) timer_ = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
  if (!timer_) throw std::runtime_error("no timer available");
  advanceMessage_ = RegisterWindowMessageW(kAdvanceMessage);
  cursor_ = LoadCursorW(nullptr, IDC_ARROW);

  WNDCLASSEXW program{};
  program.cbSize = sizeof program;
  program.lpfnWndProc = &Win32Host::programProc;
  program.hInstance = instance_;
  program.lpszClassName = kProgramClass;
  WNDCLASSEXW form{};
  form.cbSize = sizeof form;
  form.lpfnWndProc = &Win32Host::formProc;
  form.hInstance = instance_;
  form.lpszClassName = kFormClass;
  if (!RegisterClassExW(&program) || !RegisterClassExW(&form))
    throw std::runtime_error("cannot register a window class");
  // The program window: shown but of no size, it carries the taskbar entry
  // with the program's name and icon, and owns every form, so that no form
  // has an entry of its own and the forms still stack freely among
  // themselves.
  program_ = CreateWindowExW(0, kProgramClass, name_.c_str(), WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 0, 0,
                             0, 0, nullptr, nullptr, instance_, this);
  if (!program_) throw std::runtime_error("cannot create a window (is there a desktop?)");
  ShowWindow(program_, SW_SHOWNA);
}

Win32Host::~Win32Host() {
  // A box not shown yet (a failure at the start, before the loop) is shown
  // before the program ends.
  app_ = nullptr;
  showBox();
  for (Win& w : windows_) DestroyWindow(w.hwnd);
  windows_.clear();
  DestroyWindow(program_);
  for (HICON icon : icons_) DestroyIcon(icon);
  CloseHandle(timer_);
}

std::int64_t Win32Host::now() const {
  if (virtualClock_) return virtualNow_;
  LARGE_INTEGER c;
  QueryPerformanceCounter(&c);
  const std::int64_t f = frequency_.QuadPart;
  return c.QuadPart / f * 1'000'000 + c.QuadPart % f * 1'000'000 / f;
}

// --- Reports to the layer ---------------------------------------------------

void Win32Host::deliver(const std::function<void(ui::Application&)>& report) {
  if (!app_) return;
  app_->eventArrives(now());
  report(*app_);
}

// --- Windows ----------------------------------------------------------------

Win32Host::Win* Win32Host::find(const ui::Form& form) {
  for (Win& w : windows_)
    if (w.form == &form) return &w;
  return nullptr;
}

Win32Host::Win* Win32Host::find(HWND hwnd) {
  for (Win& w : windows_)
    if (w.hwnd == hwnd) return &w;
  return nullptr;
}

DWORD Win32Host::styleOf(const ui::Form& form) const {
  // Every window keeps its title bar; its boxes are the form's decoration.
  DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_CLIPCHILDREN;
  // Windows greys out the box of the pair that a window does not allow.
  const ui::Decoration d = form.decoration();
  if (d.sizeable) style |= WS_THICKFRAME;
  if (d.closeBox) style |= WS_SYSMENU;
  if (d.minimizeBox == ui::TitleBox::Enabled) style |= WS_MINIMIZEBOX;
  if (d.maximizeBox == ui::TitleBox::Enabled) style |= WS_MAXIMIZEBOX;
  return style;
}

ui::FrameExtents Win32Host::deviceFrame(const ui::Form& form, UINT dpi) const {
  RECT r{0, 0, 0, 0};
  AdjustWindowRectExForDpi(&r, styleOf(form), FALSE, 0, dpi);
  return {-r.left, -r.top, r.right, r.bottom};
}

ui::FrameExtents Win32Host::layerFrame(const ui::Form& form, UINT dpi, int scale) const {
  const ui::FrameExtents d = deviceFrame(form, dpi);
  return host::frameInLayer(d, scale);
}

int Win32Host::scaleFor(UINT dpi) const { return fixedScale_ ? *fixedScale_ : scaleForDpi(dpi); }

ui::FrameExtents Win32Host::defaultFrame(const ui::Form& form) const {
  if (const auto it = std::find_if(windows_.begin(), windows_.end(), [&](const Win& w) { return w.form == &form; });
      it != windows_.end())
    return layerFrame(form, it->dpi, it->scale);
  const UINT dpi = GetDpiForWindow(program_);
  return layerFrame(form, dpi, scaleFor(dpi));
}

void Win32Host::setIcons(HWND hwnd, UINT dpi) {
  if (icons_.empty()) return;
  auto nearest = [&](int want) {
    std::size_t best = 0;
    for (std::size_t i = 1; i < icons_.size(); ++i)
      if (std::abs(kIconSizes[i] - want) < std::abs(kIconSizes[best] - want)) best = i;
    return icons_[best];
  };
  SendMessageW(hwnd, WM_SETICON, ICON_SMALL,
               reinterpret_cast<LPARAM>(nearest(GetSystemMetricsForDpi(SM_CXSMICON, dpi))));
  SendMessageW(hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(nearest(GetSystemMetricsForDpi(SM_CXICON, dpi))));
}

Win32Host::Win& Win32Host::create(ui::Form& form) {
  if (icons_.empty() && form.app().Icon) {
    for (const int size : kIconSizes) icons_.push_back(makeIcon(*form.app().Icon, size));
    setIcons(program_, GetDpiForWindow(program_));
  }
  // Created hidden and of no size where the form goes: only then is its
  // monitor, and so its density, known.
  HWND hwnd = CreateWindowExW(0, kFormClass, utf16(form.Caption.get()).c_str(), styleOf(form), form.Left, form.Top, 0,
                              0, program_, nullptr, instance_, this);
  if (!hwnd) throw std::runtime_error("cannot create a window");
  Win& w = windows_.emplace_back();
  w.form = &form;
  w.hwnd = hwnd;
  w.dpi = GetDpiForWindow(hwnd);
  w.scale = scaleFor(w.dpi);
  setIcons(hwnd, w.dpi);
  return w;
}

RECT Win32Host::normalRect(const Win& w) const {
  const ui::Rect n = w.form->normalBounds();
  const ui::FrameExtents f = deviceFrame(*w.form, w.dpi);
  const int s = w.scale;
  return {n.x * s, n.y * s, n.x * s + n.w * s + f.left + f.right, n.y * s + n.h * s + f.top + f.bottom};
}

void Win32Host::place(Win& w) {
  const RECT r = normalRect(w);
  SetWindowPos(w.hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Host::placeHidden(Win& w) {
  // A window hidden while maximised is still maximised for Windows, and
  // moving it would move its maximised rectangle: the normal place and
  // size go where Windows keeps what restoring gives back (in the
  // coordinates of the monitor's work area), the window staying hidden.
  WINDOWPLACEMENT p{};
  p.length = sizeof p;
  GetWindowPlacement(w.hwnd, &p);
  RECT r = normalRect(w);
  MONITORINFO m{};
  m.cbSize = sizeof m;
  if (GetMonitorInfoW(MonitorFromRect(&r, MONITOR_DEFAULTTONEAREST), &m))
    OffsetRect(&r, m.rcMonitor.left - m.rcWork.left, m.rcMonitor.top - m.rcWork.top);
  p.rcNormalPosition = r;
  p.flags = 0;
  p.showCmd = SW_HIDE;
  SetWindowPlacement(w.hwnd, &p);
}

void Win32Host::showWindow(ui::Form& form) {
  app_ = &form.app();
  Win* w = find(form);
  if (!w) w = &create(form);
  // The frame is Windows' own, known before the window shows.
  form.app().windowFrameKnown(form, layerFrame(form, w->dpi, w->scale));
  // The place and size it comes back to in every state (its normal bounds,
  // what restoring gives back), then the state it was hidden in.
  if (!IsWindowVisible(w->hwnd)) placeHidden(*w);
  switch (form.State) {
    case ui::WindowState::Minimized:
      ShowWindow(w->hwnd, SW_SHOWMINNOACTIVE);
      break;
    case ui::WindowState::Maximized:
      // Shown in its normal place first: where maximising is a window
      // manager's business (Wine on an X desktop), the window manager keeps
      // the place it sees a window in as what restoring gives back.
      if (!IsWindowVisible(w->hwnd)) ShowWindow(w->hwnd, SW_SHOWNOACTIVATE);
      ShowWindow(w->hwnd, SW_SHOWMAXIMIZED);
      break;
    case ui::WindowState::Normal:
      ShowWindow(w->hwnd, SW_SHOWNORMAL);
      SetForegroundWindow(w->hwnd);
      break;
  }
}

void Win32Host::hideWindow(ui::Form& form) {
  Win* w = find(form);
  if (!w) return;
  ShowWindow(w->hwnd, SW_HIDE);
  // A hidden window's pixels live in its form; the screen's copy goes.
  w->image.clear();
  w->image.shrink_to_fit();
}

void Win32Host::captionChanged(ui::Form& form) {
  if (Win* w = find(form)) SetWindowTextW(w->hwnd, utf16(form.Caption.get()).c_str());
}

void Win32Host::boundsChanged(ui::Form& form) {
  Win* w = find(form);
  if (!w || IsIconic(w->hwnd) || IsZoomed(w->hwnd)) return;
  place(*w);
}

// --- Painting ---------------------------------------------------------------

void Win32Host::present(ui::Form& form, const std::vector<ui::Rect>& rects) {
  Win* w = find(form);
  if (!w || !IsWindowVisible(w->hwnd)) return;
  for (const ui::Rect& r : rects) {
    const RECT d{r.x * w->scale, r.y * w->scale, r.right() * w->scale, r.bottom() * w->scale};
    InvalidateRect(w->hwnd, &d, FALSE);
  }
  // Painted now, so that the screen shows each pass as it ends.
  UpdateWindow(w->hwnd);
}

void Win32Host::paint(Win& w) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(w.hwnd, &ps);
  RECT client;
  GetClientRect(w.hwnd, &client);
  const int cw = client.right, ch = client.bottom;
  const ui::Rect d =
      ui::Rect{ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right - ps.rcPaint.left, ps.rcPaint.bottom - ps.rcPaint.top}
          .intersect({0, 0, cw, ch});
  const ui::PixelBuffer& buf = w.form->buffer();
  if (!d.empty()) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;  // 0x00RRGGBB, the layer's own pixels
    if (w.scale == 1 && d.right() <= buf.width() && d.bottom() <= buf.height()) {
      // The form's buffer is the DIB itself.
      bi.bmiHeader.biWidth = buf.width();
      bi.bmiHeader.biHeight = -buf.height();  // top-down
      SetDIBitsToDevice(dc, d.x, d.y, static_cast<DWORD>(d.w), static_cast<DWORD>(d.h), d.x, buf.height() - d.bottom(),
                        0, static_cast<UINT>(buf.height()), buf.data(), &bi, DIB_RGB_COLORS);
    } else {
      // Enlarged (or wider than the buffer, with the window colour beyond).
      const std::size_t size = static_cast<std::size_t>(cw) * ch;
      if (w.image.size() != size) w.image.assign(size, 0);
      static const PixelConverter identity{PixelFormat{}};
      enlarge(buf, layerRectCovering(d, w.scale), w.scale, identity, w.form->Color,
              reinterpret_cast<std::uint8_t*>(w.image.data()), cw * 4, cw, ch);
      bi.bmiHeader.biWidth = cw;
      bi.bmiHeader.biHeight = -ch;
      SetDIBitsToDevice(dc, d.x, d.y, static_cast<DWORD>(d.w), static_cast<DWORD>(d.h), d.x, ch - d.bottom(), 0,
                        static_cast<UINT>(ch), w.image.data(), &bi, DIB_RGB_COLORS);
    }
  }
  EndPaint(w.hwnd, &ps);
}

void Win32Host::setPointer(ui::Pointer shape) {
  LPCWSTR id = IDC_ARROW;
  if (shape == ui::Pointer::Cross) id = IDC_CROSS;
  if (shape == ui::Pointer::Hand) id = IDC_HAND;
  cursor_ = LoadCursorW(nullptr, id);  // shared: never destroyed
  SetCursor(cursor_);
}

bool Win32Host::reportError(const std::string& message) {
  printMessage(message);
  // Shown from the loop, by a message of its own: a report made while the
  // host answers another program's message (the tests' clock) lets that
  // answer go first.
  boxMessage_ = message;
  PostMessageW(program_, kShowBoxMessage, 0, 0);
  return true;
}

void Win32Host::showBox() {
  if (!boxMessage_) return;
  const std::wstring text = utf16(*boxMessage_);
  boxMessage_.reset();
  HWND owner = program_;
  if (app_ && app_->activeForm())
    if (Win* w = find(*app_->activeForm())) owner = w->hwnd;
  // The box disables its owner; the program's other windows go with it.
  std::vector<HWND> disabled;
  for (Win& w : windows_)
    if (w.hwnd != owner && IsWindowEnabled(w.hwnd)) {
      EnableWindow(w.hwnd, FALSE);
      disabled.push_back(w.hwnd);
    }
  if (!virtualClock_) SetTimer(program_, kBoxTimer, USER_TIMER_MINIMUM, nullptr);
  MessageBoxW(owner, text.c_str(), name_.c_str(), MB_OK | MB_ICONERROR);
  KillTimer(program_, kBoxTimer);
  for (HWND hwnd : disabled)
    if (find(hwnd)) EnableWindow(hwnd, TRUE);
  if (app_) app_->errorBoxClosed();
}

void Win32Host::passDuringBox() {
  // On the virtual clock the tests move the time (kAdvanceMessage), the
  // box's loop dispatching their messages as the host's own does.
  if (virtualClock_ || !app_ || !app_->errorBoxOpen() || app_->terminated()) return;
  const std::int64_t at = now();
  const std::optional<std::int64_t> due = app_->pass(at);
  const std::int64_t ms = due ? std::max<std::int64_t>(USER_TIMER_MINIMUM, (*due - at + 999) / 1000) : 100;
  SetTimer(program_, kBoxTimer, static_cast<UINT>(std::min<std::int64_t>(ms, 1000)), nullptr);
}

// --- The event loop ---------------------------------------------------------

void Win32Host::runLoop(ui::Application& app) {
  app_ = &app;
  MSG msg;
  while (!app.terminated()) {
    while (!app.terminated() && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    if (app.terminated()) break;
    const std::optional<std::int64_t> due = app.pass(now());
    if (!app.terminated()) wait(virtualClock_ ? std::nullopt : due);
  }
  app_ = nullptr;
}

void Win32Host::wait(std::optional<std::int64_t> due) {
  // Sleeps until a message comes or the next tick falls due, whichever is
  // first: the timer to the system's finest resolution. A timer still armed
  // for the same tick (a message came first) is left as it is: every call
  // here is a trip to the window system's server, as often as the ticks.
  DWORD handles = 0;
  if (due) {
    const std::int64_t left = *due - now();
    if (left <= 0) return;
    if (armedFor_ != due) {
      LARGE_INTEGER at;
      at.QuadPart = -left * 10;  // relative, in 100 ns
      SetWaitableTimer(timer_, &at, 0, nullptr, nullptr, FALSE);
      armedFor_ = due;
    }
    handles = 1;
  }
  // An armed timer that is not waited for may go off meanwhile; it is set
  // afresh for the next tick.
  if (MsgWaitForMultipleObjectsEx(handles, &timer_, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE) == WAIT_OBJECT_0 ||
      !due)
    armedFor_.reset();
}

LRESULT CALLBACK Win32Host::programProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                      reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams));
    return DefWindowProcW(hwnd, msg, wp, lp);
  }
  auto* self = reinterpret_cast<Win32Host*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!self) return DefWindowProcW(hwnd, msg, wp, lp);
  if (msg == self->advanceMessage_ && msg != 0) {
    // Tests: the virtual clock moves to lParam milliseconds, every tick at
    // its own due time, and the pass that follows paints.
    if (!self->virtualClock_ || !self->app_ || self->app_->inCall()) return 0;
    const std::int64_t us = static_cast<std::int64_t>(lp) * 1000;
    if (us < self->virtualNow_) return 0;
    self->virtualNow_ = us;
    self->app_->advanceTo(us);
    if (!self->app_->terminated()) self->app_->pass(us);
    return 1;
  }
  switch (msg) {
    case WM_TIMER:
      if (wp == kBoxTimer) self->passDuringBox();
      return 0;
    case kShowBoxMessage:
      self->showBox();
      return 0;
    case WM_CLOSE:
      // The taskbar entry's Close ends the program, as closing the main
      // window does.
      self->deliver([](ui::Application& app) {
        if (app.MainForm) app.closeRequest(*app.MainForm);
      });
      return 0;
    case WM_ACTIVATE:
      // The program window itself is never to be used: what activates it
      // (its taskbar entry) activates the program's active form.
      if (LOWORD(wp) != WA_INACTIVE && self->app_ && self->app_->activeForm())
        if (Win* w = self->find(*self->app_->activeForm()); w && IsWindowVisible(w->hwnd)) SetFocus(w->hwnd);
      return 0;
    default:
      return DefWindowProcW(hwnd, msg, wp, lp);
  }
}

LRESULT CALLBACK Win32Host::formProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                      reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams));
    return DefWindowProcW(hwnd, msg, wp, lp);
  }
  auto* self = reinterpret_cast<Win32Host*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  Win* w = self ? self->find(hwnd) : nullptr;
  if (!w) return DefWindowProcW(hwnd, msg, wp, lp);
  return self->formMessage(*w, msg, wp, lp);
}

void Win32Host::windowPosChanged(Win& w) {
  ui::Form* form = w.form;
  if (IsIconic(w.hwnd)) {
    deliver([form](ui::Application& app) { app.windowStateChanged(*form, ui::WindowState::Minimized); });
    return;
  }
  RECT outer, client;
  GetWindowRect(w.hwnd, &outer);
  GetClientRect(w.hwnd, &client);
  const int s = w.scale;
  const int left = toLayer(outer.left, s), top = toLayer(outer.top, s);
  const int cw = client.right / s, ch = client.bottom / s;
  const ui::WindowState state = IsZoomed(w.hwnd) ? ui::WindowState::Maximized : ui::WindowState::Normal;
  if (!IsWindowVisible(w.hwnd)) return;
  deliver([form, state, left, top, cw, ch](ui::Application& app) {
    app.windowStateChanged(*form, state);
    if (state == ui::WindowState::Normal) app.windowMoved(*form, left, top);
    app.windowResized(*form, cw, ch);
  });
}

LRESULT Win32Host::formMessage(Win& w, UINT msg, WPARAM wp, LPARAM lp) {
  ui::Form* form = w.form;
  const int s = w.scale;
  switch (msg) {
    case WM_PAINT:
      paint(w);
      return 0;
    case WM_ERASEBKGND:
      return 1;  // the paint covers every pixel
    case WM_WINDOWPOSCHANGED:
      windowPosChanged(w);
      return 0;
    case WM_DPICHANGED: {
      // Moved to a monitor of another density: the window takes the scale
      // of its new monitor where Windows suggests, its client area the
      // form's client size at that scale.
      w.dpi = HIWORD(wp);
      w.scale = scaleFor(w.dpi);
      w.image.clear();
      setIcons(w.hwnd, w.dpi);
      const RECT* suggested = reinterpret_cast<const RECT*>(lp);
      const ui::FrameExtents f = deviceFrame(*form, w.dpi);
      const ui::FrameExtents lf = layerFrame(*form, w.dpi, w.scale);
      deliver([form, lf](ui::Application& app) { app.windowFrameKnown(*form, lf); });
      SetWindowPos(w.hwnd, nullptr, suggested->left, suggested->top, form->ClientWidth * w.scale + f.left + f.right,
                   form->ClientHeight * w.scale + f.top + f.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
      InvalidateRect(w.hwnd, nullptr, FALSE);
      return 0;
    }
    case WM_ACTIVATE:
      if (LOWORD(wp) != WA_INACTIVE) deliver([form](ui::Application& app) { app.activate(form); });
      return DefWindowProcW(w.hwnd, msg, wp, lp);
    case WM_CLOSE:
      deliver([form](ui::Application& app) { app.closeRequest(*form); });
      return 0;
    case WM_SETCURSOR:
      if (LOWORD(lp) == HTCLIENT) {
        SetCursor(cursor_);
        return TRUE;
      }
      return DefWindowProcW(w.hwnd, msg, wp, lp);
    case WM_MOUSEMOVE: {
      if (!w.tracking) {
        TRACKMOUSEEVENT t{sizeof t, TME_LEAVE, w.hwnd, 0};
        w.tracking = TrackMouseEvent(&t);
      }
      const int x = toLayer(GET_X_LPARAM(lp), s), y = toLayer(GET_Y_LPARAM(lp), s);
      deliver([form, x, y](ui::Application& app) { app.mouseMove(*form, x, y); });
      return 0;
    }
    case WM_MOUSELEAVE:
      w.tracking = false;
      deliver([form](ui::Application& app) { app.mouseLeave(*form); });
      return 0;
    case WM_LBUTTONDOWN: {
      // The window keeps the mouse from press to release, also outside it.
      SetCapture(w.hwnd);
      const int x = toLayer(GET_X_LPARAM(lp), s), y = toLayer(GET_Y_LPARAM(lp), s);
      deliver([form, x, y](ui::Application& app) { app.mouseDown(*form, x, y); });
      return 0;
    }
    case WM_LBUTTONUP: {
      if (GetCapture() == w.hwnd) ReleaseCapture();
      const int x = toLayer(GET_X_LPARAM(lp), s), y = toLayer(GET_Y_LPARAM(lp), s);
      deliver([form, x, y](ui::Application& app) { app.mouseUp(*form, x, y); });
      return 0;
    }
    case WM_KEYDOWN: {
      const ui::Key key = keyOf(wp);
      const bool shift = GetKeyState(VK_SHIFT) < 0;
      deliver([form, key, shift](ui::Application& app) { app.keyDown(*form, key, shift); });
      return 0;
    }
    case WM_KEYUP: {
      const ui::Key key = keyOf(wp);
      deliver([form, key](ui::Application& app) { app.keyUp(*form, key); });
      return 0;
    }
    default:
      return DefWindowProcW(w.hwnd, msg, wp, lp);
  }
}

}  // namespace host::win32
