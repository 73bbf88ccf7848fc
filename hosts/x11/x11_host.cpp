#include "hosts/x11/x11_host.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/timerfd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <stdexcept>

#include "hosts/common/program_name.h"
#include "hosts/common/scale.h"
#include "hosts/x11/x11_errors.h"
#include "hosts/x11/x11_image.h"
#include "hosts/x11/x11_window.h"
#include "ui/application.h"
#include "ui/bitmap.h"
#include "ui/controls.h"
#include "ui/form.h"

namespace host::x11 {

namespace {

// How often a shown window that is not on the screen yet asks again to be
// mapped (microseconds).
constexpr std::int64_t kRemapInterval = 1'000'000;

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

// --- Set-up -----------------------------------------------------------------

X11Host::X11Host() : name_(programName()) {
  // The taskbar names and groups the windows by their class.
  setenv("SDL_VIDEO_X11_WMCLASS", name_.c_str(), 1);
  // Plain TrueColor windows: SDL would prefer DirectColor ones, whose
  // private colour maps show true colours only while installed.
  setenv("SDL_VIDEO_X11_NODIRECTCOLOR", "1", 1);
  // A click that activates a window is also a click.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // No quit request of SDL's own, neither when the last window closes nor on
  // a signal: the program ends when its main window closes.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // An ordinary desktop program: composited, and no say over the screen saver.
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // Window titles are UTF-8.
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
  // The few X events the host needs beyond SDL's own come through as
  // window-system events; the filter keeps only those.
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  SDL_SetEventFilter(&X11Host::keepX11Event, this);
  const char* debug = std::getenv("PSOHONBA_DEBUG");
  x11::installErrorHandler(debug && *debug);
  // The pointer shapes are made on first use (loading them reads the cursor
  // theme from disk, which would delay the first window).
}

X11Host::~X11Host() {
  while (!windows_.empty()) forget(windows_.front());
  // A box still open (a failure at the start) stays until it is closed.
  if (boxPid_ > 0) {
    while (waitpid(boxPid_, nullptr, 0) < 0 && errno == EINTR) {
    }
    close(boxFd_);
  }
  for (SDL_Cursor* c : cursors_) SDL_FreeCursor(c);
  close(timerFd_);
  SDL_Quit();
}

std::int64_t X11Host::clockNow() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return std::int64_t{ts.tv_sec} * 1'000'000 + ts.tv_nsec / 1000;
}

// --- Windows ----------------------------------------------------------------

X11Host::Win* X11Host::find(const ui::Form& form) {
  for (Win& w : windows_)
    if (w.form == &form) return &w;
  return nullptr;
}

X11Host::Win* X11Host::findSdl(std::uint32_t id) {
  for (Win& w : windows_)
    if (w.id == id) return &w;
  return nullptr;
}

X11Host::Win* X11Host::findX(unsigned long xid) {
  for (Win& w : windows_)
    if (w.xid == xid) return &w;
  return nullptr;
}

ui::FrameExtents X11Host::frameInLayer(const ui::FrameExtents& d) const { return host::frameInLayer(d, scale_); }

ui::FrameExtents X11Host::defaultFrame(const ui::Form&) const {
  return frameInLayer(knownFrame_.value_or(kDefaultFrame));
}

X11Host::Win& X11Host::create(ui::Form& form) {
  const int s = scale_;
  const Uint32 flags = SDL_WINDOW_HIDDEN | (form.Sizeable ? SDL_WINDOW_RESIZABLE : 0);
  const ui::Rect normal = form.normalBounds();
  SDL_Window* sdl =
      SDL_CreateWindow(form.Caption.get().c_str(), normal.x * s, normal.y * s, normal.w * s, normal.h * s, flags);
  if (!sdl) throw std::runtime_error(std::string("cannot create a window: ") + SDL_GetError());
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  SDL_GetWindowWMInfo(sdl, &info);
  const ::Window xid = info.info.x11.window;
  if (!display_) {
    // The first window brings the connection: the screen can now be asked
    // what it shows and how dense it is.
    display_ = info.info.x11.display;
    format_ = x11::formatOf(display_, xid);
    if (!format_.supported()) {
      SDL_DestroyWindow(sdl);
      throw std::runtime_error(
          "the screen shows too few colours (a palette of 8 bits or the like); the game needs a colour depth of 15 "
          "bits or more");
    }
    const ScaleChoice choice =
        chooseScale(std::getenv("PSOHONBA_SCALE"), XResourceManagerString(display_), std::getenv("GDK_SCALE"));
    if (!choice.warning.empty()) printMessage(choice.warning);
    scale_ = choice.scale;
    frameExtentsAtom_ = XInternAtom(display_, "_NET_FRAME_EXTENTS", False);
    if (scale_ != s) {
      XMoveResizeWindow(display_, xid, normal.x * scale_, normal.y * scale_, static_cast<unsigned>(normal.w * scale_),
                        static_cast<unsigned>(normal.h * scale_));
    }
    if (form.app().Icon) icon_ = x11::iconData(*form.app().Icon, {32, 64, 128});
  }
  x11::setIcon(display_, xid, icon_);
  x11::setTitleBarButtons(display_, xid, form);
  x11::setLegacyTitle(display_, xid, form.Caption.get());
  Win& w = windows_.emplace_back();
  w.form = &form;
  w.sdl = sdl;
  w.id = SDL_GetWindowID(sdl);
  w.xid = xid;
  w.deviceW = normal.w * scale_;
  w.deviceH = normal.h * scale_;
  return w;
}

void X11Host::forget(Win& w, bool destroyedOutside) {
  // Out of the list first: the destruction's own notice is then not taken
  // for one from outside.
  SDL_Window* sdl = w.sdl;
  if (destroyedOutside) {
    // SDL hides a window before destroying it and, for one it believes
    // shown, waits for the X server's notice of the unmapping, which never
    // comes for a window that is already gone: the notice is made here.
    // When SDL does not wait for it, it drops the notice as one about a
    // window it no longer knows.
    XEvent unmapped{};
    unmapped.xunmap.type = UnmapNotify;
    unmapped.xunmap.display = display_;
    unmapped.xunmap.event = unmapped.xunmap.window = w.xid;
    XPutBackEvent(display_, &unmapped);
  }
  w.image.reset();
  for (auto it = windows_.begin(); it != windows_.end(); ++it) {
    if (&*it != &w) continue;
    windows_.erase(it);
    break;
  }
  SDL_DestroyWindow(sdl);
}

void X11Host::showWindow(ui::Form& form) {
  Win* w = find(form);
  if (!w) {
    // The frame of the windows already shown is the best guess for this one.
    if (knownFrame_) form.app().windowFrameKnown(form, frameInLayer(*knownFrame_));
    w = &create(form);
  }
  map(*w);
}

void X11Host::map(Win& w) {
  ui::Form& form = *w.form;
  ui::Application& app = form.app();
  const Win* main = app.MainForm ? find(*app.MainForm) : nullptr;
  w.shown = true;
  w.mapped = false;
  w.frame.reset();
  // The window comes back in the state it was hidden in, which the window
  // manager forgot when it was hidden: the states and the place are asked
  // for before it is mapped.
  x11::setRequestedStates(display_, w.xid, form.State == ui::WindowState::Maximized, &form != app.MainForm);
  x11::setGroupAndInitialState(display_, w.xid, main ? main->xid : w.xid, form.State == ui::WindowState::Minimized);
  // In every state the window is mapped with its normal place and size:
  // the window manager keeps them as what restoring gives back.
  const ui::Rect normal = form.normalBounds();
  XSizeHints hints{};
  long supplied = 0;
  XGetWMNormalHints(display_, w.xid, &hints, &supplied);
  hints.flags |= USPosition;
  hints.x = normal.x * scale_;
  hints.y = normal.y * scale_;
  XSetWMNormalHints(display_, w.xid, &hints);
  XMoveResizeWindow(display_, w.xid, hints.x, hints.y, static_cast<unsigned>(normal.w * scale_),
                    static_cast<unsigned>(normal.h * scale_));
  // Mapped without waiting for the window manager, which may never answer;
  // the host learns of the mapping from the X server's notice.
  XMapRaised(display_, w.xid);
  XFlush(display_);
  w.raise = form.State != ui::WindowState::Minimized;
  w.remapAt = form.State != ui::WindowState::Minimized ? clockNow() + kRemapInterval : 0;
}

void X11Host::mapped(ui::Application& app, Win& w) {
  w.mapped = true;
  w.remapAt = 0;
  // The frame is read again each time: the window manager may have changed
  // or gone since the window was last shown.
  w.frame = x11::frameOf(display_, w.xid);
  knownFrame_ = w.frame;
  app.windowFrameKnown(*w.form, frameInLayer(*w.frame));
  if (w.form->State == ui::WindowState::Normal) placeOuterCorner(w);
  if (w.raise) {
    w.raise = false;
    SDL_RaiseWindow(w.sdl);
  }
  w.exposed = true;
}

void X11Host::retryMaps(std::int64_t now) {
  for (Win& w : windows_) {
    if (!w.shown || w.mapped || !w.remapAt || now < w.remapAt) continue;
    XMapRaised(display_, w.xid);
    XFlush(display_);
    w.remapAt = now + kRemapInterval;
  }
}

void X11Host::placeOuterCorner(Win& w) {
  int x = 0, y = 0;
  x11::clientPosition(display_, w.xid, x, y);
  // Moving a framed window places its outer corner (north-west gravity).
  const int left = w.form->Left * scale_, top = w.form->Top * scale_;
  if (x - w.frame->left != left || y - w.frame->top != top) XMoveWindow(display_, w.xid, left, top);
}

void X11Host::hideWindow(ui::Form& form) {
  Win* w = find(form);
  if (!w) return;
  w->shown = w->mapped = w->raise = w->exposed = false;
  w->remapAt = 0;
  // Withdrawn, not only unmapped: a minimised window is not mapped and would
  // stay with the window manager, in the taskbar.
  XWithdrawWindow(display_, w->xid, DefaultScreen(display_));
  XFlush(display_);
  // A hidden window's pixels live in its form; the screen's copy goes.
  w->image.reset();
}

void X11Host::captionChanged(ui::Form& form) {
  Win* w = find(form);
  if (!w) return;
  SDL_SetWindowTitle(w->sdl, form.Caption.get().c_str());
  x11::setLegacyTitle(display_, w->xid, form.Caption.get());
}

void X11Host::boundsChanged(ui::Form& form) {
  Win* w = find(form);
  if (!w) return;
  const int cw = form.ClientWidth * scale_, ch = form.ClientHeight * scale_;
  if (cw != w->deviceW || ch != w->deviceH)
    XResizeWindow(display_, w->xid, static_cast<unsigned>(cw), static_cast<unsigned>(ch));
  if (w->mapped && w->frame && form.State == ui::WindowState::Normal) placeOuterCorner(*w);
  XFlush(display_);
}

// --- Painting ---------------------------------------------------------------

void X11Host::present(ui::Form& form, const std::vector<ui::Rect>& rects) {
  Win* w = find(form);
  // Until it is mapped a window shows nothing; its mapping brings a full
  // repaint.
  if (!w || !w->mapped) return;
  if (!w->image) w->image = std::make_unique<x11::WindowImage>(display_, w->xid, format_);
  w->image->put(form.buffer(), form.Color, rects, scale_, w->deviceW, w->deviceH);
}

void X11Host::presentExposed() {
  // The buffer holds the whole client area as painted: it is only copied,
  // with the window colour beyond it when the window is larger.
  for (Win& w : windows_) {
    if (!w.exposed) continue;
    w.exposed = false;
    if (w.form->Visible) present(*w.form, {layerRectCovering({0, 0, w.deviceW, w.deviceH}, scale_)});
  }
}

void X11Host::setPointer(ui::Pointer shape) {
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

bool X11Host::reportError(const std::string& message) {
  printMessage(message);
  // The box is owned by the window with the keyboard focus, and kept in
  // front of it by the window manager.
  std::string owner;
  if (SDL_Window* focus = SDL_GetKeyboardFocus())
    if (const Win* w = findSdl(SDL_GetWindowID(focus))) owner = std::to_string(w->xid);
  std::vector<std::string> settings = {std::string(kErrorBoxEnv) + "=" + message,
                                       std::string(kErrorBoxOwnerEnv) + "=" + owner};
  std::vector<char*> env;
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "PSOHONBA_ERROR_BOX", 18) != 0) env.push_back(*e);
  for (std::string& v : settings) env.push_back(v.data());
  env.push_back(nullptr);
  // The box's process holds the pipe's other end on a descriptor of its
  // own: the pipe ends when the process does.
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) == 0) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
    char* argv[] = {program_invocation_name, nullptr};
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv, env.data());
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (!failed) {
      boxPid_ = pid;
      boxFd_ = fds[0];
      return true;
    }
    close(fds[0]);
  }
  // No process to show it: the box blocks the loop until it is closed.
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, name_.c_str(), message.c_str(), SDL_GetKeyboardFocus());
  return false;
}

bool X11Host::errorBoxEnded() {
  if (boxPid_ <= 0) return false;
  pollfd fd{boxFd_, POLLIN, 0};
  if (poll(&fd, 1, 0) <= 0) return false;
  char c;
  if (read(boxFd_, &c, 1) > 0) return false;  // nothing is written; the end is all
  close(boxFd_);
  while (waitpid(boxPid_, nullptr, 0) < 0 && errno == EINTR) {
  }
  boxPid_ = boxFd_ = -1;
  return true;
}

std::optional<int> X11Host::showErrorBox() {
  const char* message = std::getenv(kErrorBoxEnv);
  if (!message) return std::nullopt;
  const char* owner = std::getenv(kErrorBoxOwnerEnv);
  const std::string name = programName();
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_OVERRIDE);
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  // The owner is the program's window, known to SDL here as a foreign one
  // (never changed or destroyed by it).
  SDL_Window* parent = nullptr;
  if (owner && *owner)
    parent = SDL_CreateWindowFrom(
        reinterpret_cast<const void*>(static_cast<std::uintptr_t>(std::strtoul(owner, nullptr, 10))));
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, name.c_str(), message, parent);
  if (parent) SDL_DestroyWindow(parent);
  SDL_Quit();
  return 0;
}

// --- The event loop ---------------------------------------------------------

void X11Host::runLoop(ui::Application& app) {
  SDL_Event e;
  while (!app.terminated()) {
    while (!app.terminated() && SDL_PollEvent(&e)) {
      app.eventArrives(clockNow());
      dispatch(app, e);
    }
    if (app.terminated()) break;
    if (errorBoxEnded()) app.errorBoxClosed();
    const std::int64_t now = clockNow();
    retryMaps(now);
    const std::optional<std::int64_t> due = app.pass(now);
    presentExposed();
    if (!app.terminated()) wait(due);
  }
}

void X11Host::wait(std::optional<std::int64_t> due) {
  // Painting talks to the X server, which may have sent events meanwhile:
  // take them from the connection, or they would not wake the poll below.
  SDL_PumpEvents();
  if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return;
  for (const Win& w : windows_)
    if (w.remapAt && (!due || w.remapAt < *due)) due = w.remapAt;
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
  pollfd fds[3] = {{ConnectionNumber(display_), POLLIN, 0}, {timerFd_, POLLIN, 0}, {boxFd_, POLLIN, 0}};
  while (poll(fds, boxFd_ >= 0 ? 3 : 2, -1) < 0 && errno == EINTR) {
  }
}

int X11Host::keepX11Event(void* self, SDL_Event* e) {
  if (e->type != SDL_SYSWMEVENT) return 1;
  auto* host = static_cast<X11Host*>(self);
  const XEvent& x = e->syswm.msg->msg.x11.event;
  switch (x.type) {
    case MapNotify:
      return host->findX(x.xmap.window) != nullptr;
    case DestroyNotify:
      return host->findX(x.xdestroywindow.window) != nullptr;
    case PropertyNotify:
      return host->findX(x.xproperty.window) && x.xproperty.atom == host->frameExtentsAtom_;
    default:
      return 0;
  }
}

void X11Host::x11Event(ui::Application& app, const XEvent& x) {
  switch (x.type) {
    case MapNotify:
      if (Win* w = findX(x.xmap.window)) {
        if (w->shown) {
          mapped(app, *w);
        } else {
          // Mapped late by a window manager after the program hid it.
          XWithdrawWindow(display_, w->xid, DefaultScreen(display_));
        }
      }
      break;
    case DestroyNotify:
      // Another client destroyed one of our windows: that is a close request
      // for it. The form gets a new native window if it is shown again.
      if (Win* w = findX(x.xdestroywindow.window)) {
        ui::Form& form = *w->form;
        forget(*w, true);
        app.closeRequest(form);
      }
      break;
    case PropertyNotify:
      // The window manager changed the frame of a window on the screen.
      if (Win* w = findX(x.xproperty.window); w && w->mapped) {
        w->frame = x11::frameOf(display_, w->xid);
        knownFrame_ = w->frame;
        // A move reported while the frame was changing (restoring a
        // maximised window moves it before its frame comes back) was worked
        // out with the old frame: the outer corner is reported again with
        // the new one, before anything can place the window by it.
        int cx = 0, cy = 0;
        x11::clientPosition(display_, w->xid, cx, cy);
        app.windowMoved(*w->form, host::toLayer(cx - w->frame->left, scale_),
                        host::toLayer(cy - w->frame->top, scale_));
        app.windowFrameKnown(*w->form, frameInLayer(*w->frame));
      }
      break;
    default:
      break;
  }
}

void X11Host::dispatch(ui::Application& app, const SDL_Event& e) {
  switch (e.type) {
    case SDL_SYSWMEVENT:
      x11Event(app, e.syswm.msg->msg.x11.event);
      break;
    case SDL_WINDOWEVENT:
      windowEvent(app, e.window);
      break;
    case SDL_MOUSEMOTION:
      if (Win* w = findSdl(e.motion.windowID))
        app.mouseMove(*w->form, host::toLayer(e.motion.x, scale_), host::toLayer(e.motion.y, scale_));
      break;
    // The layer pairs presses into double clicks itself: SDL counts a click
    // in one window and one in another as a double click.
    case SDL_MOUSEBUTTONDOWN:
      if (Win* w = findSdl(e.button.windowID); w && e.button.button == SDL_BUTTON_LEFT)
        app.mouseDown(*w->form, host::toLayer(e.button.x, scale_), host::toLayer(e.button.y, scale_));
      break;
    case SDL_MOUSEBUTTONUP:
      if (Win* w = findSdl(e.button.windowID); w && e.button.button == SDL_BUTTON_LEFT)
        app.mouseUp(*w->form, host::toLayer(e.button.x, scale_), host::toLayer(e.button.y, scale_));
      break;
    case SDL_KEYDOWN:
      if (Win* w = findSdl(e.key.windowID))
        app.keyDown(*w->form, keyOf(e.key.keysym.sym), (e.key.keysym.mod & KMOD_SHIFT) != 0);
      break;
    case SDL_KEYUP:
      if (Win* w = findSdl(e.key.windowID)) app.keyUp(*w->form, keyOf(e.key.keysym.sym));
      break;
    default:
      break;
  }
}

void X11Host::windowEvent(ui::Application& app, const SDL_WindowEvent& e) {
  Win* w = findSdl(e.windowID);
  if (!w) return;
  ui::Form& form = *w->form;
  switch (e.event) {
    case SDL_WINDOWEVENT_EXPOSED:
      w->exposed = true;
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      w->deviceW = e.data1;
      w->deviceH = e.data2;
      app.windowResized(form, e.data1 / scale_, e.data2 / scale_);
      break;
    case SDL_WINDOWEVENT_MOVED:
      // SDL gives the client area's position.
      if (w->frame)
        app.windowMoved(form, host::toLayer(e.data1 - w->frame->left, scale_),
                        host::toLayer(e.data2 - w->frame->top, scale_));
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      // SDL takes every unmapping for a minimising; a window destroyed by
      // another client, or one that a window manager left when it ended, is
      // unmapped too.
      if (x11::iconic(display_, w->xid)) app.windowStateChanged(form, ui::WindowState::Minimized);
      break;
    case SDL_WINDOWEVENT_MAXIMIZED:
      app.windowStateChanged(form, ui::WindowState::Maximized);
      break;
    case SDL_WINDOWEVENT_RESTORED:
      app.windowStateChanged(form, ui::WindowState::Normal);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      app.activate(&form);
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

}  // namespace host::x11
