// A small X client for the start-up measurements: starts a program and
// reports when a window with a given title becomes viewable, learning of it
// from the X server's events (creation, mapping, visibility) rather than by
// polling; and clicks into a window's client area with XTest.
//
// Usage:
//   window_probe launch TITLE TIMEOUT_MS PROGRAM [ARGS...]
//       starts PROGRAM, waits until a window titled TITLE is viewable, prints
//       the milliseconds from just before the start to then, and ends the
//       program (SIGTERM, then SIGKILL); exit 1 when it never is
//   window_probe wait TITLE TIMEOUT_MS
//       waits until a window titled TITLE is viewable; prints its id
//   window_probe click TITLE X Y
//       clicks the left button at client pixel (X, Y) of that window
//
// Exit status: 0 on success, 1 when the window is not there, 2 on a usage or
// X error.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <set>
#include <string>

extern char** environ;

namespace {

std::int64_t nowUs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return std::int64_t{ts.tv_sec} * 1'000'000 + ts.tv_nsec / 1000;
}

[[noreturn]] void usage(const char* why) {
  std::fprintf(stderr, "window_probe: %s\n", why);
  std::exit(2);
}

long number(const char* s) {
  char* end = nullptr;
  const long v = std::strtol(s, &end, 10);
  if (end == s || *end != '\0') usage("not a number");
  return v;
}

int ignoreErrors(Display*, XErrorEvent*) { return 0; }

// The window's title: _NET_WM_NAME (UTF-8), else WM_NAME.
std::string titleOf(Display* d, Window w) {
  static const Atom netName = XInternAtom(d, "_NET_WM_NAME", False);
  static const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  std::string title;
  if (XGetWindowProperty(d, w, netName, 0, 1024, False, utf8, &type, &format, &count, &after, &data) == Success &&
      data) {
    title.assign(reinterpret_cast<char*>(data), count);
    XFree(data);
    return title;
  }
  char* name = nullptr;
  if (XFetchName(d, w, &name) && name) {
    title = name;
    XFree(name);
  }
  return title;
}

bool viewable(Display* d, Window w) {
  XWindowAttributes a;
  return XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable;
}

// Watches the root window's new children and the windows already there for
// one with the title to become viewable.
class Watcher {
 public:
  Watcher(Display* d, std::string title) : d_(d), title_(std::move(title)) {
    XSelectInput(d_, DefaultRootWindow(d_), SubstructureNotifyMask);
    XSync(d_, False);
    followTree(DefaultRootWindow(d_), 0);
  }

  // Waits until the window is viewable or the time runs out (microseconds
  // on the monotonic clock); returns the window.
  std::optional<Window> wait(std::int64_t deadline) {
    if (found_) return found_;
    const int fd = ConnectionNumber(d_);
    std::int64_t nextSweep = nowUs() + kSweepUs;
    while (!found_) {
      while (!found_ && XPending(d_)) {
        XEvent e;
        XNextEvent(d_, &e);
        handle(e);
      }
      if (found_) break;
      const std::int64_t now = nowUs();
      if (now >= deadline) return std::nullopt;
      // A safety net: every so often look at the followed windows directly.
      if (now >= nextSweep) {
        for (Window w : followed_)
          if (check(w)) break;
        nextSweep = now + kSweepUs;
        continue;
      }
      pollfd p{fd, POLLIN, 0};
      const std::int64_t until = std::min(deadline, nextSweep);
      poll(&p, 1, static_cast<int>((until - now + 999) / 1000));
    }
    return found_;
  }

 private:
  static constexpr std::int64_t kSweepUs = 20'000;

  // The windows already there: the window manager's frames and, inside
  // them, the programs' windows.
  void followTree(Window w, int depth) {
    Window root, parent, *children = nullptr;
    unsigned n = 0;
    if (!XQueryTree(d_, w, &root, &parent, &children, &n)) return;
    for (unsigned i = 0; i < n && !found_; ++i) {
      follow(children[i]);
      if (depth < 2) followTree(children[i], depth + 1);
    }
    if (children) XFree(children);
  }

  void follow(Window w) {
    if (!followed_.insert(w).second) return;
    XSelectInput(d_, w, StructureNotifyMask | PropertyChangeMask | VisibilityChangeMask);
    check(w);
  }

  bool check(Window w) {
    if (found_) return true;
    if (viewable(d_, w) && titleOf(d_, w) == title_) found_ = w;
    return found_.has_value();
  }

  void handle(const XEvent& e) {
    switch (e.type) {
      case CreateNotify:
        if (e.xcreatewindow.parent == DefaultRootWindow(d_)) follow(e.xcreatewindow.window);
        break;
      case ReparentNotify:
        follow(e.xreparent.window);
        break;
      case MapNotify:
        check(e.xmap.window);
        break;
      case VisibilityNotify:
        check(e.xvisibility.window);
        break;
      case PropertyNotify:
        check(e.xproperty.window);
        break;
      default:
        break;
    }
  }

  Display* d_;
  std::string title_;
  std::set<Window> followed_;
  std::optional<Window> found_;
};

Display* open() {
  Display* d = XOpenDisplay(nullptr);
  if (!d) usage("cannot open the display");
  XSetErrorHandler(ignoreErrors);
  return d;
}

int launch(const std::string& title, long timeoutMs, char** argv) {
  Display* d = open();
  Watcher watcher(d, title);
  const std::int64_t start = nowUs();
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv, environ) != 0) usage("cannot start the program");
  const std::optional<Window> w = watcher.wait(start + timeoutMs * 1000);
  const std::int64_t end = nowUs();
  kill(pid, SIGTERM);
  int status = 0;
  for (int i = 0; i < 200 && waitpid(pid, &status, WNOHANG) == 0; ++i) usleep(10'000);
  if (waitpid(pid, &status, WNOHANG) == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  XCloseDisplay(d);
  if (!w) {
    std::fprintf(stderr, "window_probe: no window \"%s\" within %ld ms\n", title.c_str(), timeoutMs);
    return 1;
  }
  std::printf("%.3f\n", static_cast<double>(end - start) / 1000.0);
  return 0;
}

int waitFor(const std::string& title, long timeoutMs) {
  Display* d = open();
  Watcher watcher(d, title);
  const std::optional<Window> w = watcher.wait(nowUs() + timeoutMs * 1000);
  XCloseDisplay(d);
  if (!w) return 1;
  std::printf("0x%lx\n", *w);
  return 0;
}

int click(const std::string& title, int x, int y) {
  Display* d = open();
  Watcher watcher(d, title);
  const std::optional<Window> w = watcher.wait(nowUs() + 5'000'000);
  if (!w) {
    XCloseDisplay(d);
    return 1;
  }
  int sx = 0, sy = 0;
  Window child;
  XTranslateCoordinates(d, *w, DefaultRootWindow(d), x, y, &sx, &sy, &child);
  XTestFakeMotionEvent(d, DefaultScreen(d), sx, sy, CurrentTime);
  XSync(d, False);
  usleep(20'000);
  XTestFakeButtonEvent(d, 1, True, CurrentTime);
  XTestFakeButtonEvent(d, 1, False, CurrentTime);
  XSync(d, False);
  XCloseDisplay(d);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) usage("usage: window_probe launch|wait|click ...");
  const std::string cmd = argv[1];
  if (cmd == "launch" && argc >= 5) return launch(argv[2], number(argv[3]), argv + 4);
  if (cmd == "wait" && argc == 4) return waitFor(argv[2], number(argv[3]));
  if (cmd == "click" && argc == 5)
    return click(argv[2], static_cast<int>(number(argv[3])), static_cast<int>(number(argv[4])));
  usage("usage: window_probe launch|wait|click ...");
}
