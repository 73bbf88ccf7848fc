// The X11 probe of the end-to-end tests and the benchmarks: reads screen
// pixels, finds colours, fingerprints the pointer's cursor, finds windows by
// title, sends close requests and clicks with XTest, all fast enough to
// follow a runner that steps every 100 ms; and times a program's start to
// its window (launch). The waiting commands poll in-process every few
// milliseconds up to a deadline, so that a test waits for the state it
// expects however slow a loaded machine is, and no longer than needed.
//
// Usage: xprobe [--win ID | --title TITLE] [--since NS] COMMAND ARGS...
//                [--then COMMAND ARGS...]...
//   With --win, coordinates (in and out) are relative to the top-left
//   corner of that window's client area, otherwise to the screen.
//   --title waits up to 20 s for a viewable window with that title, prints
//   its id on a line of its own [t: and when it was found], and goes on
//   as with --win.
//   With --since (nanoseconds since the epoch, as `date +%s%N` prints them)
//   the times printed are milliseconds since that moment, otherwise since
//   the probe started; commands marked [t] print their time only with it.
//   Commands joined by --then run one after the other in the same process,
//   each printing its own lines, as long as they succeed: a look that must
//   follow an action closely does not wait for a new process to start.
//
// Measurements, each printed once, and polled by until and hold:
//   pixel X Y                 colour of one pixel: "R,G,B"
//   find R,G,B X Y W H        leftmost x of that colour in the region, or
//                             "none" (exit 1)
//   count R,G,B X Y W H       number of pixels of that colour in the region
//   count-other R,G,B X Y W H number of pixels of any other colour there
//   hash X Y W H              fingerprint of the region's pixels
//   cursor                    signature of the current cursor: W,H,XHOT,YHOT,HASH
//   enlarged SCALE FILE.ppm [FILE.ppm...]
//                             whether the region from X 0, Y 0 of the
//                             reference pictures' size times SCALE shows one
//                             of them enlarged pixel for pixel, every SCALE ×
//                             SCALE block of exactly the colour of its
//                             picture pixel: the number (from 1) of the first
//                             that it shows, or "none-N" with N the pixels
//                             that differ from the first
//
//   until OP VALUE TIMEOUT_MS MEASUREMENT ARGS...
//                             polls the measurement until it compares to VALUE:
//                             OP >= or <= for numbers, == or != for text (==
//                             takes alternatives separated by '|'); prints the
//                             value [t: and when it held]; exit 1 with the last
//                             value when the deadline passes first
//   hold OP VALUE DURATION_MS MEASUREMENT ARGS...
//                             polls the measurement for DURATION_MS and exits 1
//                             with the value [t: and the time] as soon as it no
//                             longer compares to VALUE: a bounded observation
//                             that nothing changes
//   trace DURATION_MS MAX_CHANGES R,G,B X Y W H [R,G,B X Y W H...]
//                             polls the regions and prints "MS COUNT..." (the
//                             pixels of each colour in its region) for the
//                             first look and each change of any count, until
//                             MAX_CHANGES changes or DURATION_MS
//   wait-count R,G,B X Y W H MIN TIMEOUT_MS [R,G,B...]
//                             polls until at least MIN pixels of the colour
//                             lie in the region; prints when, and the colour's
//                             leftmost x then, followed for each further
//                             colour by its count and leftmost x (or "none")
//                             in the same picture; or "none LAST-COUNT", exit 1
//   wait-change X Y W H TIMEOUT_MS
//                             polls until the region's pixels change; prints
//                             when, or exit 1
//   click-when R,G,B X Y W H MINLEFT MAXLEFT OFFSET TIMEOUT_MS
//                             polls the region; as soon as the colour's
//                             leftmost x lies in [MINLEFT, MAXLEFT], clicks at
//                             (leftmost + OFFSET, Y + H / 2) and prints the
//                             leftmost x [t: and when the button went down];
//                             exit 1 when it never does
//   move-when R,G,B X Y W H MINLEFT MAXLEFT OFFSET TIMEOUT_MS
//                             the same, but only moves the pointer there
//   click X Y                 clicks there [t: prints when the button went down]
//   cursor-of NAME            signature of a standard X font cursor
//                             (crosshair, tcross, hand2, left_ptr ...)
//   window TITLE [TIMEOUT_MS] id of a viewable window whose _NET_WM_NAME (or
//                             WM_NAME) is TITLE, waiting up to TIMEOUT_MS
//                             [t: and when it was found]
//   gone TITLE [TIMEOUT_MS]   waits until no such window is viewable
//                             [t: prints when]
//   client ID                 client area of a window: "X Y W H" on the screen
//   delete ID                 sends a WM_DELETE_WINDOW close request to it
//   shot FILE                 the whole screen as a binary PPM ("-": stdout)
//   launch TITLE TIMEOUT_MS PROGRAM [ARGS...]
//                             starts PROGRAM, waits until a window titled
//                             TITLE is viewable, prints the milliseconds from
//                             just before the start to then, and ends the
//                             program (SIGTERM, then SIGKILL); exit 1 when it
//                             never is. It learns of the window from the X
//                             server's events (creation, mapping, visibility)
//                             rather than by polling, for the start-up
//                             benchmarks.
//
// Exit status: 0 on success, 1 when the thing looked for is not there,
// 2 on a usage or X error.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void usage(const char* why) {
  std::fprintf(stderr, "xprobe: %s\n", why);
  std::exit(2);
}

long number(const char* s) {
  char* end = nullptr;
  const long v = std::strtol(s, &end, 0);
  if (end == s || *end != '\0') usage("not a number");
  return v;
}

struct Rgb {
  int r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

Rgb colour(const char* s) {
  Rgb c;
  if (std::sscanf(s, "%d,%d,%d", &c.r, &c.g, &c.b) != 3) usage("colour must be R,G,B");
  return c;
}

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
};

class Probe {
 public:
  Probe() {
    dpy_ = XOpenDisplay(nullptr);
    if (!dpy_) usage("cannot open the display");
    root_ = DefaultRootWindow(dpy_);
    XWindowAttributes a;
    XGetWindowAttributes(dpy_, root_, &a);
    screenW_ = a.width;
    screenH_ = a.height;
  }
  ~Probe() { XCloseDisplay(dpy_); }
  Probe(const Probe&) = delete;
  Probe& operator=(const Probe&) = delete;

  Display* dpy() const { return dpy_; }
  ::Window root() const { return root_; }

  // Top-left corner of a window's client area on the screen.
  void origin(::Window w, int& x, int& y) const {
    ::Window child;
    if (!XTranslateCoordinates(dpy_, w, root_, 0, 0, &x, &y, &child)) usage("no such window");
  }

  // The pixels of a screen region, clipped to the screen, as RGB; pixels
  // outside the screen read as -1.
  struct Image {
    Rect r;
    std::vector<std::int32_t> px;  // 0xRRGGBB, or -1
    std::int32_t at(int x, int y) const { return px[static_cast<std::size_t>((y - r.y) * r.w + (x - r.x))]; }
  };

  Image grab(Rect r) const {
    Image img{r, std::vector<std::int32_t>(static_cast<std::size_t>(std::max(0, r.w) * std::max(0, r.h)), -1)};
    const int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
    const int x1 = std::min(r.x + r.w, screenW_), y1 = std::min(r.y + r.h, screenH_);
    if (x1 <= x0 || y1 <= y0) return img;
    XImage* xi = XGetImage(dpy_, root_, x0, y0, static_cast<unsigned>(x1 - x0), static_cast<unsigned>(y1 - y0),
                           AllPlanes, ZPixmap);
    if (!xi) usage("XGetImage failed");
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const unsigned long p = XGetPixel(xi, x - x0, y - y0);
        img.px[static_cast<std::size_t>((y - r.y) * r.w + (x - r.x))] =
            (channel(p, xi->red_mask) << 16) | (channel(p, xi->green_mask) << 8) | channel(p, xi->blue_mask);
      }
    XDestroyImage(xi);
    return img;
  }

  int screenW() const { return screenW_; }
  int screenH() const { return screenH_; }

  // The title of a window: _NET_WM_NAME, else WM_NAME.
  std::optional<std::string> title(::Window w) const {
    for (const char* name : {"_NET_WM_NAME", "WM_NAME"}) {
      Atom type;
      int format;
      unsigned long n, after;
      unsigned char* data = nullptr;
      const Atom prop = XInternAtom(dpy_, name, False);
      if (XGetWindowProperty(dpy_, w, prop, 0, 1024, False, AnyPropertyType, &type, &format, &n, &after, &data) ==
              Success &&
          data && format == 8) {
        std::string s(reinterpret_cast<char*>(data), n);
        XFree(data);
        return s;
      }
      if (data) XFree(data);
    }
    return std::nullopt;
  }

  bool viewable(::Window w) const {
    XWindowAttributes a;
    return XGetWindowAttributes(dpy_, w, &a) && a.map_state == IsViewable;
  }

  // A viewable window with this title, looked for three levels deep (the
  // window manager's frames hold the clients).
  std::optional<::Window> findWindow(const std::string& want) const {
    std::optional<::Window> found;
    search(root_, 0, want, found);
    return found;
  }

 private:
  static std::int32_t channel(unsigned long p, unsigned long mask) {
    if (!mask) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    const unsigned long bits = mask >> shift;
    const unsigned long v = (p & mask) >> shift;
    return static_cast<std::int32_t>(bits == 255 ? v : v * 255 / bits);
  }

  void search(::Window w, int depth, const std::string& want, std::optional<::Window>& found) const {
    if (found || depth > 3) return;
    if (depth > 0) {
      const auto t = title(w);
      if (t && *t == want && viewable(w)) {
        found = w;
        return;
      }
    }
    ::Window rootRet, parent, *children = nullptr;
    unsigned n = 0;
    if (!XQueryTree(dpy_, w, &rootRet, &parent, &children, &n)) return;
    for (unsigned i = 0; i < n && !found; ++i) search(children[i], depth + 1, want, found);
    if (children) XFree(children);
  }

  Display* dpy_;
  ::Window root_;
  int screenW_ = 0, screenH_ = 0;
};

// Watches the root window's new children and the windows already there for
// one with the title to become viewable, woken by the X server's events.
class Watcher {
 public:
  Watcher(const Probe& p, std::string title) : p_(p), title_(std::move(title)) {
    XSelectInput(p_.dpy(), p_.root(), SubstructureNotifyMask);
    XSync(p_.dpy(), False);
    followTree(p_.root(), 0);
  }

  // Waits until the window is viewable or the deadline passes; returns the
  // window.
  std::optional<::Window> wait(Clock::time_point deadline) {
    Display* d = p_.dpy();
    auto nextSweep = Clock::now() + kSweep;
    while (!found_) {
      while (!found_ && XPending(d)) {
        XEvent e;
        XNextEvent(d, &e);
        handle(e);
      }
      if (found_) break;
      const auto now = Clock::now();
      if (now >= deadline) return std::nullopt;
      // A safety net: every so often look at the followed windows directly.
      if (now >= nextSweep) {
        for (::Window w : followed_)
          if (check(w)) break;
        nextSweep = now + kSweep;
        continue;
      }
      pollfd fd{ConnectionNumber(d), POLLIN, 0};
      const auto until = std::min(deadline, nextSweep);
      poll(&fd, 1, static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(until - now).count()));
    }
    return found_;
  }

 private:
  static constexpr auto kSweep = std::chrono::milliseconds(20);

  // The windows already there: the window manager's frames and, inside
  // them, the programs' windows.
  void followTree(::Window w, int depth) {
    ::Window root, parent, *children = nullptr;
    unsigned n = 0;
    if (!XQueryTree(p_.dpy(), w, &root, &parent, &children, &n)) return;
    for (unsigned i = 0; i < n && !found_; ++i) {
      follow(children[i]);
      if (depth < 2) followTree(children[i], depth + 1);
    }
    if (children) XFree(children);
  }

  void follow(::Window w) {
    if (!followed_.insert(w).second) return;
    XSelectInput(p_.dpy(), w, StructureNotifyMask | PropertyChangeMask | VisibilityChangeMask);
    check(w);
  }

  bool check(::Window w) {
    if (!found_ && p_.viewable(w) && p_.title(w) == title_) found_ = w;
    return found_.has_value();
  }

  void handle(const XEvent& e) {
    if (e.type == CreateNotify && e.xcreatewindow.parent == p_.root()) follow(e.xcreatewindow.window);
    if (e.type == ReparentNotify) follow(e.xreparent.window);
    if (e.type == MapNotify) check(e.xmap.window);
    if (e.type == VisibilityNotify) check(e.xvisibility.window);
    if (e.type == PropertyNotify) check(e.xproperty.window);
  }

  const Probe& p_;
  std::string title_;
  std::set<::Window> followed_;
  std::optional<::Window> found_;
};

// Starts the program, times it to its window and ends it (launch).
int launch(const Probe& p, const std::string& title, long timeoutMs, std::vector<char*> argv) {
  Watcher watcher(p, title);
  argv.push_back(nullptr);
  const auto start = Clock::now();
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) usage("cannot start the program");
  const std::optional<::Window> w = watcher.wait(start + std::chrono::milliseconds(timeoutMs));
  const auto end = Clock::now();
  kill(pid, SIGTERM);
  int status = 0;
  for (int i = 0; i < 200 && waitpid(pid, &status, WNOHANG) == 0; ++i) usleep(10'000);
  if (waitpid(pid, &status, WNOHANG) == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  if (!w) {
    std::fprintf(stderr, "xprobe: no window \"%s\" within %ld ms\n", title.c_str(), timeoutMs);
    return 1;
  }
  std::printf("%.3f\n", std::chrono::duration<double, std::milli>(end - start).count());
  return 0;
}

std::int32_t packed(Rgb c) { return (c.r << 16) | (c.g << 8) | c.b; }

// Leftmost column of the region holding the colour, or nullopt.
std::optional<int> leftmost(const Probe::Image& img, Rgb c) {
  const std::int32_t want = packed(c);
  for (int x = img.r.x; x < img.r.x + img.r.w; ++x)
    for (int y = img.r.y; y < img.r.y + img.r.h; ++y)
      if (img.at(x, y) == want) return x;
  return std::nullopt;
}

std::uint64_t fnv(std::uint64_t h, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) {
    h ^= (v >> (8 * i)) & 0xff;
    h *= 1099511628211ull;
  }
  return h;
}

std::string cursorSignature(Display* dpy) {
  XFixesCursorImage* ci = XFixesGetCursorImage(dpy);
  if (!ci) usage("XFixesGetCursorImage failed");
  std::uint64_t h = 14695981039346656037ull;
  for (std::size_t i = 0; i < static_cast<std::size_t>(ci->width) * ci->height; ++i)
    h = fnv(h, static_cast<std::uint32_t>(ci->pixels[i]));
  char buf[128];
  std::snprintf(buf, sizeof buf, "%u,%u,%u,%u,%016llx", ci->width, ci->height, ci->xhot, ci->yhot,
                static_cast<unsigned long long>(h));
  XFree(ci);
  return buf;
}

struct FontCursor {
  const char* name;
  unsigned shape;
};
constexpr FontCursor kFontCursors[] = {
    {"left_ptr", XC_left_ptr}, {"crosshair", XC_crosshair}, {"tcross", XC_tcross}, {"cross", XC_cross},
    {"hand1", XC_hand1},       {"hand2", XC_hand2},         {"xterm", XC_xterm},   {"watch", XC_watch},
    {"X_cursor", XC_X_cursor}, {"fleur", XC_fleur},
};

// Shows a tiny window with the font cursor in the screen's bottom-right
// corner, moves the pointer into it, reads the cursor and puts everything
// back as it was.
std::string fontCursorSignature(Probe& p, const char* name) {
  const FontCursor* fc = nullptr;
  for (const auto& c : kFontCursors)
    if (std::strcmp(c.name, name) == 0) fc = &c;
  if (!fc) usage("unknown cursor name");
  Display* dpy = p.dpy();
  ::Window rootRet, childRet;
  int px, py, wx, wy;
  unsigned mask;
  XQueryPointer(dpy, p.root(), &rootRet, &childRet, &px, &py, &wx, &wy, &mask);

  XSetWindowAttributes a{};
  a.override_redirect = True;
  a.cursor = XCreateFontCursor(dpy, fc->shape);
  const int size = 16;
  const ::Window w = XCreateWindow(dpy, p.root(), p.screenW() - size, p.screenH() - size, size, size, 0, CopyFromParent,
                                   InputOnly, CopyFromParent, CWOverrideRedirect | CWCursor, &a);
  XMapRaised(dpy, w);
  XSync(dpy, False);
  XWarpPointer(dpy, None, p.root(), 0, 0, 0, 0, p.screenW() - size / 2, p.screenH() - size / 2);
  XSync(dpy, False);
  // The server changes the cursor as the pointer enters; wait until the
  // cursor reads the same twice in a row.
  std::string sig = cursorSignature(dpy), last;
  for (int i = 0; i < 20 && sig != last; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    last = sig;
    sig = cursorSignature(dpy);
  }
  XDestroyWindow(dpy, w);
  XFreeCursor(dpy, a.cursor);
  XWarpPointer(dpy, None, p.root(), 0, 0, 0, 0, px, py);
  XSync(dpy, False);
  return sig;
}

// When things were seen: milliseconds since --since, or since the start.
class Stopwatch {
 public:
  explicit Stopwatch(std::optional<long long> sinceNs) : sinceNs_(sinceNs) {}
  bool absolute() const { return sinceNs_.has_value(); }
  long long ms() const {
    if (sinceNs_) {
      const auto now =
          std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
              .count();
      return (now - *sinceNs_) / 1000000;
    }
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start_).count();
  }

 private:
  std::optional<long long> sinceNs_;
  Clock::time_point start_ = Clock::now();
};

// Pause between two looks of a polling command: short next to the 100 ms
// steps of the game, long enough to leave the X server time for the game.
void nap() { std::this_thread::sleep_for(std::chrono::milliseconds(3)); }

// A measurement that until and hold poll: its arguments are read once, its
// value taken at each look.
class Measurement {
 public:
  Measurement(Probe& p, const std::vector<const char*>& args, std::size_t at, int ox, int oy) : p_(p) {
    if (at >= args.size()) usage("no measurement");
    name_ = args[at];
    const std::size_t n = args.size() - at - 1;
    const auto need = [&](std::size_t k) {
      if (n != k) usage(("wrong number of arguments for " + name_).c_str());
    };
    const auto region = [&](std::size_t from) {
      return Rect{static_cast<int>(number(args[from])) + ox, static_cast<int>(number(args[from + 1])) + oy,
                  static_cast<int>(number(args[from + 2])), static_cast<int>(number(args[from + 3]))};
    };
    if (name_ == "count" || name_ == "count-other" || name_ == "find") {
      need(5);
      colour_ = colour(args[at + 1]);
      rect_ = region(at + 2);
    } else if (name_ == "hash") {
      need(4);
      rect_ = region(at + 1);
    } else if (name_ == "pixel") {
      need(2);
      rect_ = {static_cast<int>(number(args[at + 1])) + ox, static_cast<int>(number(args[at + 2])) + oy, 1, 1};
    } else if (name_ == "cursor") {
      need(0);
    } else if (name_ == "enlarged") {
      if (n < 2) usage("enlarged SCALE FILE.ppm [FILE.ppm...]");
      scale_ = static_cast<int>(number(args[at + 1]));
      if (scale_ < 1) usage("the scale must be 1 or more");
      for (std::size_t i = at + 2; i < args.size(); ++i) references_.push_back(readPpm(args[i]));
      for (const auto& r : references_)
        if (r.w != references_[0].w || r.h != references_[0].h) usage("the reference pictures differ in size");
      rect_ = {ox, oy, references_[0].w * scale_, references_[0].h * scale_};
    } else {
      usage(("unknown measurement " + name_).c_str());
    }
    ox_ = ox;
  }

  std::string take() const {
    char buf[64];
    if (name_ == "cursor") return cursorSignature(p_.dpy());
    const auto img = p_.grab(rect_);
    if (name_ == "enlarged") {
      long firstDiffers = 0;
      for (std::size_t k = 0; k < references_.size(); ++k) {
        const Picture& ref = references_[k];
        long differ = 0;
        for (int y = 0; y < rect_.h; ++y)
          for (int x = 0; x < rect_.w; ++x)
            if (img.at(rect_.x + x, rect_.y + y) != ref.px[static_cast<std::size_t>(y / scale_ * ref.w + x / scale_)])
              ++differ;
        if (differ == 0) return std::to_string(k + 1);
        if (k == 0) firstDiffers = differ;
      }
      return "none-" + std::to_string(firstDiffers);
    }
    if (name_ == "pixel") {
      const std::int32_t v = img.px[0];
      if (v < 0) usage("pixel outside the screen");
      std::snprintf(buf, sizeof buf, "%d,%d,%d", (v >> 16) & 255, (v >> 8) & 255, v & 255);
    } else if (name_ == "hash") {
      std::uint64_t h = 14695981039346656037ull;
      for (const auto v : img.px) h = fnv(h, static_cast<std::uint32_t>(v));
      std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    } else if (name_ == "find") {
      const auto x = leftmost(img, colour_);
      if (!x) return "none";
      std::snprintf(buf, sizeof buf, "%d", *x - ox_);
    } else {
      const std::int32_t want = packed(colour_);
      const bool other = name_ == "count-other";
      const long n = std::count_if(img.px.begin(), img.px.end(), [&](std::int32_t v) { return (v == want) != other; });
      std::snprintf(buf, sizeof buf, "%ld", n);
    }
    return buf;
  }

 private:
  struct Picture {
    int w = 0, h = 0;
    std::vector<std::int32_t> px;  // 0xRRGGBB
  };
  // A binary PPM (P6) of 8-bit channels.
  static Picture readPpm(const char* path) {
    FILE* f = std::fopen(path, "rb");
    if (!f) usage("cannot read a reference picture");
    Picture pic;
    int max = 0;
    if (std::fscanf(f, "P6 %d %d %d", &pic.w, &pic.h, &max) != 3 || max != 255 || std::fgetc(f) == EOF || pic.w <= 0 ||
        pic.h <= 0 || pic.w > 10000 || pic.h > 10000)
      usage("a reference picture is no binary PPM");
    pic.px.resize(static_cast<std::size_t>(pic.w) * pic.h);
    for (auto& v : pic.px) {
      unsigned char rgb[3];
      if (std::fread(rgb, 1, 3, f) != 3) usage("a reference picture is cut short");
      v = (rgb[0] << 16) | (rgb[1] << 8) | rgb[2];
    }
    std::fclose(f);
    return pic;
  }

  Probe& p_;
  std::string name_;
  Rgb colour_;
  Rect rect_;
  int ox_ = 0;
  int scale_ = 1;
  std::vector<Picture> references_;
};

// Moves the pointer there and clicks; returns when the button went down.
long long clickAt(Display* dpy, int x, int y, const Stopwatch& watch) {
  XTestFakeMotionEvent(dpy, -1, x, y, CurrentTime);
  XSync(dpy, False);
  XTestFakeButtonEvent(dpy, 1, True, CurrentTime);
  XSync(dpy, False);
  const long long at = watch.ms();
  XTestFakeButtonEvent(dpy, 1, False, CurrentTime);
  XSync(dpy, False);
  return at;
}

// Whether a measured value compares to the wanted one.
bool holds(const std::string& op, const std::string& value, const std::string& want) {
  if (op == ">=" || op == "<=") {
    char* end = nullptr;
    const long v = std::strtol(value.c_str(), &end, 10);
    if (value.empty() || *end != '\0') return false;
    return op == ">=" ? v >= number(want.c_str()) : v <= number(want.c_str());
  }
  bool any = false;
  for (std::size_t from = 0;;) {
    const std::size_t bar = want.find('|', from);
    if (value == want.substr(from, bar == std::string::npos ? std::string::npos : bar - from)) any = true;
    if (bar == std::string::npos) break;
    from = bar + 1;
  }
  if (op == "==") return any;
  if (op == "!=") return !any;
  usage("OP must be >=, <=, == or !=");
}

int xerrors = 0;
int onXError(Display*, XErrorEvent*) {
  ++xerrors;
  return 0;
}

// Runs one command; returns its exit status.
int run(Probe& p, const Stopwatch& watch, const std::vector<const char*>& args, int ox, int oy) {
  if (args.empty()) usage("no command");
  const std::string cmd = args[0];
  const auto need = [&](std::size_t n) {
    if (args.size() != n + 1) usage(("wrong number of arguments for " + cmd).c_str());
  };

  const auto region = [&](std::size_t at) {
    return Rect{static_cast<int>(number(args[at])) + ox, static_cast<int>(number(args[at + 1])) + oy,
                static_cast<int>(number(args[at + 2])), static_cast<int>(number(args[at + 3]))};
  };
  // " MS" after a result, for the commands that tell their time only when
  // asked to with --since.
  const auto stamp = [&](long long ms) {
    if (watch.absolute()) std::printf(" %lld", ms);
    std::printf("\n");
  };

  if (cmd == "pixel" || cmd == "find" || cmd == "count" || cmd == "count-other" || cmd == "hash" || cmd == "cursor" ||
      cmd == "enlarged") {
    const std::string v = Measurement(p, args, 0, ox, oy).take();
    std::printf("%s\n", v.c_str());
    return v.rfind("none", 0) == 0 ? 1 : 0;
  }
  if (cmd == "until" || cmd == "hold") {
    if (args.size() < 5) usage((cmd + " OP VALUE MS MEASUREMENT ARGS...").c_str());
    const std::string op = args[1], want = args[2];
    holds(op, "0", "0");  // rejects an unknown OP before any waiting
    const auto end = Clock::now() + std::chrono::milliseconds(number(args[3]));
    const Measurement m(p, args, 4, ox, oy);
    for (;;) {
      const std::string v = m.take();
      const long long at = watch.ms();
      const bool ok = holds(op, v, want);
      if (cmd == "until" ? ok : !ok) {
        std::printf("%s", v.c_str());
        stamp(at);
        return cmd == "until" ? 0 : 1;
      }
      if (Clock::now() >= end) {
        std::printf("%s", v.c_str());
        stamp(at);
        return cmd == "until" ? 1 : 0;
      }
      nap();
    }
  }
  if (cmd == "trace") {
    if (args.size() < 8 || (args.size() - 3) % 5 != 0) usage("trace MS MAX_CHANGES R,G,B X Y W H [R,G,B X Y W H...]");
    const auto end = Clock::now() + std::chrono::milliseconds(number(args[1]));
    const long maxChanges = number(args[2]);
    // The colours and their regions, all counted in one picture of the
    // rectangle around them, so that a line never mixes two states.
    std::vector<std::pair<std::int32_t, Rect>> what;
    Rect all = region(4);
    for (std::size_t i = 3; i < args.size(); i += 5) {
      const Rect r = region(i + 1);
      const int x1 = std::max(all.x + all.w, r.x + r.w), y1 = std::max(all.y + all.h, r.y + r.h);
      all.x = std::min(all.x, r.x);
      all.y = std::min(all.y, r.y);
      all.w = x1 - all.x;
      all.h = y1 - all.y;
      what.emplace_back(packed(colour(args[i])), r);
    }
    std::vector<long> last;
    long changes = 0;
    while (changes < maxChanges && Clock::now() < end) {
      const auto img = p.grab(all);
      const long long at = watch.ms();
      std::vector<long> counts;
      for (const auto& [want, r] : what) {
        long n = 0;
        for (int y = r.y; y < r.y + r.h; ++y)
          for (int x = r.x; x < r.x + r.w; ++x) n += img.at(x, y) == want;
        counts.push_back(n);
      }
      if (counts != last) {
        if (!last.empty()) ++changes;
        last = counts;
        std::printf("%lld", at);
        for (const long n : counts) std::printf(" %ld", n);
        std::printf("\n");
        std::fflush(stdout);
      }
      nap();
    }
    return 0;
  }
  if (cmd == "wait-count") {
    if (args.size() < 8) usage("wrong number of arguments for wait-count");
    const Rgb c = colour(args[1]);
    const Rect r = region(2);
    const long min = number(args[6]);
    const auto deadline = Clock::now() + std::chrono::milliseconds(number(args[7]));
    std::vector<Rgb> also;
    for (std::size_t i = 8; i < args.size(); ++i) also.push_back(colour(args[i]));
    long n = 0;
    for (;;) {
      const auto img = p.grab(r);
      const long long at = watch.ms();
      n = std::count(img.px.begin(), img.px.end(), packed(c));
      if (n >= min) {
        std::printf("%lld %d", at, *leftmost(img, c) - ox);
        for (const Rgb a : also) {
          const long k = std::count(img.px.begin(), img.px.end(), packed(a));
          if (const auto x = leftmost(img, a))
            std::printf(" %ld %d", k, *x - ox);
          else
            std::printf(" %ld none", k);
        }
        std::printf("\n");
        return 0;
      }
      if (Clock::now() >= deadline) break;
      nap();
    }
    std::printf("none %ld\n", n);
    return 1;
  }
  if (cmd == "wait-change") {
    need(5);
    const Rect r = region(1);
    const auto deadline = Clock::now() + std::chrono::milliseconds(number(args[5]));
    const auto first = p.grab(r).px;
    while (Clock::now() < deadline) {
      nap();
      if (p.grab(r).px != first) {
        std::printf("%lld\n", watch.ms());
        return 0;
      }
    }
    std::printf("none\n");
    return 1;
  }
  if (cmd == "click-when" || cmd == "move-when") {
    need(9);
    const Rgb c = colour(args[1]);
    const Rect r = region(2);
    const int minLeft = static_cast<int>(number(args[6])), maxLeft = static_cast<int>(number(args[7]));
    const int offset = static_cast<int>(number(args[8]));
    const auto deadline = Clock::now() + std::chrono::milliseconds(number(args[9]));
    while (Clock::now() < deadline) {
      const auto img = p.grab(r);
      if (const auto x = leftmost(img, c)) {
        const int rel = *x - ox;
        if (rel >= minLeft && rel <= maxLeft) {
          long long at = 0;
          if (cmd == "click-when") {
            at = clickAt(p.dpy(), *x + offset, r.y + r.h / 2, watch);
          } else {
            XTestFakeMotionEvent(p.dpy(), -1, *x + offset, r.y + r.h / 2, CurrentTime);
            XSync(p.dpy(), False);
            at = watch.ms();
          }
          std::printf("%d", rel);
          stamp(at);
          return 0;
        }
      }
      nap();
    }
    std::printf("none\n");
    return 1;
  }
  if (cmd == "click") {
    need(2);
    const long long at =
        clickAt(p.dpy(), static_cast<int>(number(args[1])) + ox, static_cast<int>(number(args[2])) + oy, watch);
    if (watch.absolute()) std::printf("%lld\n", at);
    return 0;
  }
  if (cmd == "cursor-of") {
    need(1);
    std::printf("%s\n", fontCursorSignature(p, args[1]).c_str());
    return 0;
  }
  if (cmd == "window" || cmd == "gone") {
    if (args.size() != 2 && args.size() != 3) usage("window TITLE [TIMEOUT_MS]");
    const auto deadline = Clock::now() + std::chrono::milliseconds(args.size() == 3 ? number(args[2]) : 0);
    for (;;) {
      const auto w = p.findWindow(args[1]);
      const long long at = watch.ms();
      if (cmd == "window" && w) {
        std::printf("%lu", *w);
        stamp(at);
        return 0;
      }
      if (cmd == "gone" && !w) {
        if (watch.absolute()) std::printf("%lld\n", at);
        return 0;
      }
      if (Clock::now() >= deadline) return 1;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  if (cmd == "client") {
    need(1);
    const auto w = static_cast<::Window>(number(args[1]));
    XWindowAttributes a;
    if (!XGetWindowAttributes(p.dpy(), w, &a)) usage("no such window");
    int x, y;
    p.origin(w, x, y);
    std::printf("%d %d %d %d\n", x, y, a.width, a.height);
    return 0;
  }
  if (cmd == "delete") {
    need(1);
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = static_cast<::Window>(number(args[1]));
    e.xclient.message_type = XInternAtom(p.dpy(), "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(p.dpy(), "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(p.dpy(), e.xclient.window, False, NoEventMask, &e);
    XSync(p.dpy(), False);
    return xerrors ? 2 : 0;
  }
  if (cmd == "launch") {
    if (args.size() < 4) usage("launch TITLE TIMEOUT_MS PROGRAM [ARGS...]");
    std::vector<char*> argv;
    for (std::size_t i = 3; i < args.size(); ++i) argv.push_back(const_cast<char*>(args[i]));
    return launch(p, args[1], number(args[2]), argv);
  }
  if (cmd == "shot") {
    need(1);
    const auto img = p.grab({0, 0, p.screenW(), p.screenH()});
    FILE* f = std::strcmp(args[1], "-") == 0 ? stdout : std::fopen(args[1], "wb");
    if (!f) usage("cannot write the file");
    std::fprintf(f, "P6\n%d %d\n255\n", img.r.w, img.r.h);
    std::vector<unsigned char> row(static_cast<std::size_t>(img.r.w) * 3);
    for (int y = 0; y < img.r.h; ++y) {
      for (int x = 0; x < img.r.w; ++x) {
        const std::int32_t v = img.at(x, y);
        row[static_cast<std::size_t>(x) * 3] = static_cast<unsigned char>((v >> 16) & 255);
        row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<unsigned char>((v >> 8) & 255);
        row[static_cast<std::size_t>(x) * 3 + 2] = static_cast<unsigned char>(v & 255);
      }
      std::fwrite(row.data(), 1, row.size(), f);
    }
    if (f != stdout) std::fclose(f);
    return 0;
  }
  usage(("unknown command " + cmd).c_str());
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<const char*> args(argv + 1, argv + argc);
  std::optional<::Window> win;
  std::optional<long long> since;
  const char* title = nullptr;
  for (;;) {
    if (args.size() >= 2 && std::strcmp(args[0], "--win") == 0) {
      win = static_cast<::Window>(number(args[1]));
    } else if (args.size() >= 2 && std::strcmp(args[0], "--title") == 0) {
      title = args[1];
    } else if (args.size() >= 2 && std::strcmp(args[0], "--since") == 0) {
      since = std::stoll(args[1]);
    } else {
      break;
    }
    args.erase(args.begin(), args.begin() + 2);
  }
  const Stopwatch watch(since);
  Probe p;
  XSetErrorHandler(onXError);
  if (title) {
    // Waiting for the window in the same process that then looks at it
    // leaves no gap between its appearance and the first look.
    const auto deadline = Clock::now() + std::chrono::milliseconds(20000);
    while (!(win = p.findWindow(title))) {
      if (Clock::now() >= deadline) return 1;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::printf("%lu", *win);
    if (watch.absolute()) std::printf(" %lld", watch.ms());
    std::printf("\n");
    std::fflush(stdout);
  }
  int ox = 0, oy = 0;
  if (win) p.origin(*win, ox, oy);
  // Commands joined by --then run one after the other in this process, with
  // no start-up of a new probe between them; the first that fails ends it.
  std::vector<const char*> one;
  for (std::size_t i = 0; i <= args.size(); ++i) {
    if (i < args.size() && std::strcmp(args[i], "--then") != 0) {
      one.push_back(args[i]);
      continue;
    }
    const int rc = run(p, watch, one, ox, oy);
    std::fflush(stdout);
    if (rc != 0) return rc;
    one.clear();
  }
  return 0;
}
