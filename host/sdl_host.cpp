#include "host/sdl_host.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <locale.h>
#include <poll.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <cwchar>
#include <cwctype>
#include <stdexcept>

#include "ui/application.h"
#include "ui/bitmap.h"
#include "ui/controls.h"
#include "ui/form.h"

namespace host {

namespace {

// Lower-cases every character of a UTF-8 name but the first.
std::string lowerAfterFirst(const std::string& s) {
  const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
  const locale_t previous = utf8 ? uselocale(utf8) : locale_t{};
  std::string out;
  std::mbstate_t in{}, outState{};
  for (std::size_t i = 0; i < s.size();) {
    wchar_t c;
    const std::size_t n = std::mbrtowc(&c, s.data() + i, s.size() - i, &in);
    if (n == 0 || n > s.size() - i) {  // not a character: keep the rest as it is
      out.append(s, i);
      break;
    }
    if (i > 0) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    char bytes[MB_LEN_MAX];
    out.append(bytes, std::wcrtomb(bytes, c, &outState));
    i += n;
  }
  if (utf8) {
    uselocale(previous);
    freelocale(utf8);
  }
  return out;
}

// Motif window manager hints: which title-bar buttons and window-menu
// functions a window has. Every window can be moved and keeps its title bar;
// the rest follows the form's title-bar buttons and border.
void setTitleBarButtons(Display* display, ::Window xid, const ui::Form& form) {
  enum : unsigned long { kHasFunctions = 1, kHasDecorations = 2 };
  enum : unsigned long { kFuncResize = 2, kFuncMove = 4, kFuncMinimize = 8, kFuncMaximize = 16, kFuncClose = 32 };
  enum : unsigned long {
    kDecBorder = 2,
    kDecResize = 4,
    kDecTitle = 8,
    kDecMenu = 16,
    kDecMinimize = 32,
    kDecMaximize = 64
  };
  // Without the system menu there are no minimise and maximise boxes either.
  const bool menu = form.BorderIcons & ui::biSystemMenu;
  const bool minimize = menu && (form.BorderIcons & ui::biMinimize);
  const bool maximize = menu && (form.BorderIcons & ui::biMaximize);
  unsigned long functions = kFuncMove, decorations = kDecBorder | kDecTitle;
  if (form.Sizeable) {
    functions |= kFuncResize;
    decorations |= kDecResize;
  }
  if (menu) {
    functions |= kFuncClose;
    decorations |= kDecMenu;
  }
  if (minimize) {
    functions |= kFuncMinimize;
    decorations |= kDecMinimize;
  }
  if (maximize) {
    functions |= kFuncMaximize;
    decorations |= kDecMaximize;
  }
  const unsigned long hints[5] = {kHasFunctions | kHasDecorations, functions, decorations, 0, 0};
  const Atom atom = XInternAtom(display, "_MOTIF_WM_HINTS", False);
  XChangeProperty(display, xid, atom, atom, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(hints), 5);
}

ui::Key keyOf(SDL_Keycode k) {
  switch (k) {
    case SDLK_TAB:
      return ui::Key::Tab;
    case SDLK_LEFT:
      return ui::Key::Left;
    case SDLK_RIGHT:
      return ui::Key::Right;
    case SDLK_UP:
      return ui::Key::Up;
    case SDLK_DOWN:
      return ui::Key::Down;
    case SDLK_SPACE:
      return ui::Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return ui::Key::Enter;
    default:
      return ui::Key::Other;
  }
}

}  // namespace

std::string programName() {
  std::string path;
  char buf[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf);
  if (n > 0) {
    path.assign(buf, static_cast<std::size_t>(n));
  } else {
    path = program_invocation_name;
  }
  std::string name = path.substr(path.rfind('/') + 1);
  if (const std::size_t dot = name.find('.'); dot != std::string::npos) name.erase(dot);
  return lowerAfterFirst(name);
}

// --- Set-up -----------------------------------------------------------------

SdlHost::SdlHost() : name_(programName()) {
  // The taskbar names and groups the windows by their class.
  setenv("SDL_VIDEO_X11_WMCLASS", name_.c_str(), 1);
  // Plain window surfaces: no OpenGL context behind each window.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // A click that activates a window is also a click.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // No quit request of SDL's own, neither when the last window closes nor on
  // a signal: the program ends when its main window closes.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // An ordinary desktop program: composited, and no say over the screen saver.
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // Window titles are UTF-8: with a UTF-8 character type Xlib writes them to
  // WM_NAME in a form that older tools and window managers read correctly,
  // not as Latin-1 bytes.
  if (!setlocale(LC_CTYPE, "C.UTF-8")) setlocale(LC_CTYPE, "");

  timerFd_ = timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK);
  if (timerFd_ < 0) throw std::runtime_error(std::string("no timer: ") + std::strerror(errno));
  // X11 only, whatever the environment asks for: without a display SDL
  // would settle for an invisible stand-in, and the program refuses to run
  // unseen.
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_OVERRIDE);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    SDL_Quit();
    close(timerFd_);
    throw std::runtime_error("no display found (is DISPLAY set?)");
  }
  SDL_StopTextInput();  // keys only, no input method

  // The pointer shapes are made on first use (loading them reads the cursor
  // theme from disk, which would delay the first window).
}

SdlHost::~SdlHost() {
  for (Win& w : windows_) SDL_DestroyWindow(w.sdl);
  for (SDL_Cursor* c : cursors_) SDL_FreeCursor(c);
  SDL_FreeSurface(icon_);
  close(timerFd_);
  SDL_Quit();
}

std::int64_t SdlHost::clockNow() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return std::int64_t{ts.tv_sec} * 1'000'000 + ts.tv_nsec / 1000;
}

// --- Windows ----------------------------------------------------------------

SdlHost::Win* SdlHost::find(const ui::Form& form) {
  for (Win& w : windows_)
    if (w.form == &form) return &w;
  return nullptr;
}

const SdlHost::Win* SdlHost::find(const ui::Form& form) const { return const_cast<SdlHost*>(this)->find(form); }

SdlHost::Win* SdlHost::find(std::uint32_t id) {
  for (Win& w : windows_)
    if (w.id == id) return &w;
  return nullptr;
}

void SdlHost::makeIcon(const ui::Bitmap& icon) {
  // The application icon, with its key colour (the ground around the
  // drawing) clear.
  icon_ = SDL_CreateRGBSurfaceWithFormat(0, icon.width(), icon.height(), 32, SDL_PIXELFORMAT_ARGB8888);
  if (!icon_) return;
  for (int y = 0; y < icon.height(); ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(icon_->pixels) + y * icon_->pitch);
    for (int x = 0; x < icon.width(); ++x) {
      const std::uint32_t p = icon.pixel(x, y);
      row[x] = p == icon.keyPixel() ? 0 : 0xff000000u | p;
    }
  }
}

SdlHost::Win& SdlHost::create(ui::Form& form) {
  if (!icon_ && form.app().Icon) makeIcon(*form.app().Icon);
  // A window that the window manager places where it was asked to gets its
  // outer top-left corner at the given position.
  const Uint32 flags = SDL_WINDOW_HIDDEN | (form.Sizeable ? SDL_WINDOW_RESIZABLE : 0);
  SDL_Window* sdl =
      SDL_CreateWindow(form.Caption.get().c_str(), form.Left, form.Top, form.ClientWidth, form.ClientHeight, flags);
  if (!sdl) throw std::runtime_error(std::string("cannot create a window: ") + SDL_GetError());
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  SDL_GetWindowWMInfo(sdl, &info);
  display_ = info.info.x11.display;
  SDL_SetWindowIcon(sdl, icon_);
  setTitleBarButtons(display_, info.info.x11.window, form);
  return windows_.emplace_back(Win{&form, sdl, SDL_GetWindowID(sdl), info.info.x11.window});
}

ui::FrameExtents SdlHost::defaultFrame(const ui::Form&) const { return knownFrame_.value_or(kDefaultFrame); }

void SdlHost::readFrame(Win& w) {
  // The window manager states the frame it put around the window (left,
  // right, top, bottom) before it maps it; without one there is no frame.
  // SDL learns of it only later, from the property's change event.
  const Atom atom = XInternAtom(display_, "_NET_FRAME_EXTENTS", False);
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  ui::FrameExtents frame;
  if (XGetWindowProperty(display_, w.xid, atom, 0, 4, False, XA_CARDINAL, &type, &format, &count, &after, &data) ==
          Success &&
      data) {
    if (format == 32 && count == 4) {
      const long* v = reinterpret_cast<const long*>(data);
      frame = {static_cast<int>(v[0]), static_cast<int>(v[2]), static_cast<int>(v[1]), static_cast<int>(v[3])};
    }
    XFree(data);
  }
  w.frame = frame;
  knownFrame_ = frame;
}

void SdlHost::placeOuterCorner(Win& w) {
  int x = 0, y = 0;
  ::Window child;
  XTranslateCoordinates(display_, w.xid, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
  // Moving a framed window places its outer corner (north-west gravity).
  if (x - w.frame->left != w.form->Left || y - w.frame->top != w.form->Top)
    XMoveWindow(display_, w.xid, w.form->Left, w.form->Top);
}

void SdlHost::showWindow(ui::Form& form) {
  Win* w = find(form);
  const bool first = !w;
  if (first) {
    // The frame of the windows already shown is the best guess for this one.
    if (knownFrame_) form.app().windowFrameKnown(form, *knownFrame_);
    w = &create(form);
  }
  SDL_ShowWindow(w->sdl);  // returns once the window is on the screen
  readFrame(*w);
  form.app().windowFrameKnown(form, *w->frame);
  // The window comes back in the state it was hidden in, which the window
  // manager forgot when it was hidden. SDL still holds that state and would
  // take a request for it as done, so the requests go to X directly.
  switch (form.State) {
    case ui::WindowState::Minimized:
      XIconifyWindow(display_, w->xid, DefaultScreen(display_));
      return;
    case ui::WindowState::Maximized:
      requestMaximized(*w);
      break;
    case ui::WindowState::Normal:
      placeOuterCorner(*w);
      break;
  }
  SDL_RaiseWindow(w->sdl);
}

void SdlHost::requestMaximized(Win& w) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = w.xid;
  e.xclient.message_type = XInternAtom(display_, "_NET_WM_STATE", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = 1;  // add
  e.xclient.data.l[1] = static_cast<long>(XInternAtom(display_, "_NET_WM_STATE_MAXIMIZED_VERT", False));
  e.xclient.data.l[2] = static_cast<long>(XInternAtom(display_, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
  e.xclient.data.l[3] = 1;  // from an application
  XSendEvent(display_, DefaultRootWindow(display_), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
}

void SdlHost::hideWindow(ui::Form& form) {
  if (Win* w = find(form)) {
    SDL_HideWindow(w->sdl);
    // SDL withdraws only a mapped window; a minimised one is not mapped and
    // would stay with the window manager, in the taskbar.
    XWithdrawWindow(display_, w->xid, DefaultScreen(display_));
    w->exposed = false;
  }
}

void SdlHost::captionChanged(ui::Form& form) {
  if (Win* w = find(form)) SDL_SetWindowTitle(w->sdl, form.Caption.get().c_str());
}

void SdlHost::boundsChanged(ui::Form& form) {
  Win* w = find(form);
  if (!w) return;
  int cw = 0, ch = 0;
  SDL_GetWindowSize(w->sdl, &cw, &ch);
  if (cw != form.ClientWidth || ch != form.ClientHeight) SDL_SetWindowSize(w->sdl, form.ClientWidth, form.ClientHeight);
  if (w->frame && form.State == ui::WindowState::Normal) placeOuterCorner(*w);
}

// --- Painting ---------------------------------------------------------------

void SdlHost::present(ui::Form& form, const std::vector<ui::Rect>& rects) {
  Win* w = find(form);
  if (!w) return;
  // Fetched every time: a resize replaces the surface.
  SDL_Surface* surface = SDL_GetWindowSurface(w->sdl);
  if (!surface) return;
  const ui::PixelBuffer& buf = form.buffer();
  // A window larger than its form shows the rest as it is; a smaller one cuts.
  const ui::Rect area = buf.rect().intersect({0, 0, surface->w, surface->h});
  std::vector<SDL_Rect> done;
  for (const ui::Rect& want : rects) {
    const ui::Rect r = want.intersect(area);
    if (r.empty()) continue;
    auto* dst =
        static_cast<std::uint8_t*>(surface->pixels) + r.y * surface->pitch + r.x * surface->format->BytesPerPixel;
    SDL_ConvertPixels(r.w, r.h, SDL_PIXELFORMAT_RGB888, buf.row(r.y) + r.x, static_cast<int>(buf.strideBytes()),
                      surface->format->format, dst, surface->pitch);
    done.push_back({r.x, r.y, r.w, r.h});
  }
  if (!done.empty()) SDL_UpdateWindowSurfaceRects(w->sdl, done.data(), static_cast<int>(done.size()));
}

void SdlHost::presentExposed() {
  // The buffer holds the whole client area as painted: it is only copied.
  for (Win& w : windows_) {
    if (!w.exposed) continue;
    w.exposed = false;
    if (w.form->Visible) present(*w.form, {w.form->buffer().rect()});
  }
}

void SdlHost::setPointer(ui::Pointer shape) {
  std::size_t i = 0;
  SDL_SystemCursor id = SDL_SYSTEM_CURSOR_ARROW;
  switch (shape) {
    case ui::Pointer::Cross:
      i = 1;
      id = SDL_SYSTEM_CURSOR_CROSSHAIR;
      break;
    case ui::Pointer::Hand:
      i = 2;
      id = SDL_SYSTEM_CURSOR_HAND;
      break;
    case ui::Pointer::Default:
    case ui::Pointer::Arrow:
      break;
  }
  if (!cursors_[i]) cursors_[i] = SDL_CreateSystemCursor(id);
  SDL_SetCursor(cursors_[i]);
}

void SdlHost::reportError(const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", name_.c_str(), message.c_str());
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, name_.c_str(), message.c_str(), SDL_GetKeyboardFocus());
}

// --- The event loop ---------------------------------------------------------

void SdlHost::runLoop(ui::Application& app) {
  SDL_Event e;
  while (!app.terminated()) {
    while (!app.terminated() && SDL_PollEvent(&e)) {
      app.eventArrives(clockNow());
      dispatch(app, e);
    }
    if (app.terminated()) break;
    const std::optional<std::int64_t> due = app.pass(clockNow());
    presentExposed();
    if (!app.terminated()) wait(due);
  }
}

void SdlHost::wait(std::optional<std::int64_t> due) {
  // Painting talks to the X server, which may have sent events meanwhile:
  // take them from the connection, or they would not wake the poll below.
  SDL_PumpEvents();
  if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return;
  const std::int64_t now = clockNow();
  if (due && *due <= now) return;
  if (!display_) {  // no window yet, so no connection to watch
    SDL_WaitEventTimeout(nullptr, due ? static_cast<int>((*due - now + 999) / 1000) : -1);
    return;
  }
  // Sleep until the X server sends something or the next tick falls due, to
  // the microsecond.
  itimerspec at{};  // all zero: no tick to wait for
  if (due) at.it_value = {static_cast<time_t>(*due / 1'000'000), static_cast<long>(*due % 1'000'000 * 1000)};
  timerfd_settime(timerFd_, TFD_TIMER_ABSTIME, &at, nullptr);
  XFlush(display_);
  pollfd fds[2] = {{ConnectionNumber(display_), POLLIN, 0}, {timerFd_, POLLIN, 0}};
  while (poll(fds, 2, -1) < 0 && errno == EINTR) {
  }
}

void SdlHost::dispatch(ui::Application& app, const SDL_Event& e) {
  switch (e.type) {
    case SDL_WINDOWEVENT:
      windowEvent(app, e.window);
      break;
    case SDL_MOUSEMOTION:
      if (Win* w = find(e.motion.windowID)) app.mouseMove(*w->form, e.motion.x, e.motion.y);
      break;
    // The layer pairs presses into double clicks itself: SDL counts a click
    // in one window and one in another as a double click.
    case SDL_MOUSEBUTTONDOWN:
      if (Win* w = find(e.button.windowID); w && e.button.button == SDL_BUTTON_LEFT)
        app.mouseDown(*w->form, e.button.x, e.button.y);
      break;
    case SDL_MOUSEBUTTONUP:
      if (Win* w = find(e.button.windowID); w && e.button.button == SDL_BUTTON_LEFT)
        app.mouseUp(*w->form, e.button.x, e.button.y);
      break;
    case SDL_KEYDOWN:
      if (Win* w = find(e.key.windowID))
        app.keyDown(*w->form, keyOf(e.key.keysym.sym), (e.key.keysym.mod & KMOD_SHIFT) != 0);
      break;
    case SDL_KEYUP:
      if (Win* w = find(e.key.windowID)) app.keyUp(*w->form, keyOf(e.key.keysym.sym));
      break;
    default:
      break;
  }
}

void SdlHost::windowEvent(ui::Application& app, const SDL_WindowEvent& e) {
  Win* w = find(e.windowID);
  if (!w) return;
  ui::Form& form = *w->form;
  switch (e.event) {
    case SDL_WINDOWEVENT_EXPOSED:
      w->exposed = true;
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      app.windowResized(form, e.data1, e.data2);
      break;
    case SDL_WINDOWEVENT_MOVED:
      // SDL gives the client area's position.
      if (w->frame) app.windowMoved(form, e.data1 - w->frame->left, e.data2 - w->frame->top);
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      app.windowStateChanged(form, ui::WindowState::Minimized);
      break;
    case SDL_WINDOWEVENT_MAXIMIZED:
      app.windowStateChanged(form, ui::WindowState::Maximized);
      break;
    case SDL_WINDOWEVENT_RESTORED:
      app.windowStateChanged(form, ui::WindowState::Normal);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      if (form.Visible) app.activate(&form);
      break;
    case SDL_WINDOWEVENT_LEAVE:
      app.mouseLeave(form);
      break;
    case SDL_WINDOWEVENT_CLOSE:
      app.closeRequest(form);
      break;
    default:
      break;
  }
}

}  // namespace host
