// A small X11 probe for the end-to-end tests: reads screen pixels, finds
// colours, fingerprints the pointer's cursor, finds windows by title, sends
// close requests and clicks with XTest, all fast enough to follow a runner
// that steps every 100 ms.
//
// Usage: xprobe [--win ID] COMMAND ARGS...
//   With --win, coordinates (in and out) are relative to the top-left
//   corner of that window's client area, otherwise to the screen.
//
//   pixel X Y                 colour of one pixel: "R,G,B"
//   find R,G,B X Y W H        leftmost x of that colour in the region
//   count R,G,B X Y W H       number of pixels of that colour in the region
//   count-other R,G,B X Y W H number of pixels of any other colour there
//   hash X Y W H              fingerprint of the region's pixels
//   wait-count R,G,B X Y W H MIN TIMEOUT_MS
//                             polls until at least MIN pixels of the colour
//                             lie in the region; prints the milliseconds it
//                             took and the colour's leftmost x then, or
//                             "none LAST-COUNT" and exit 1
//   wait-change X Y W H TIMEOUT_MS
//                             polls until the region's pixels change; prints
//                             the milliseconds it took, or exit 1
//   click-when R,G,B X Y W H MINLEFT MAXLEFT OFFSET TIMEOUT_MS
//                             polls the region; as soon as the colour's
//                             leftmost x lies in [MINLEFT, MAXLEFT], clicks at
//                             (leftmost + OFFSET, Y + H / 2) and prints the
//                             leftmost x; exit 1 when it never does
//   move-when R,G,B X Y W H MINLEFT MAXLEFT OFFSET TIMEOUT_MS
//                             the same, but only moves the pointer there
//   cursor                    signature of the current cursor: W,H,XHOT,YHOT,HASH
//   cursor-of NAME            signature of a standard X font cursor
//                             (crosshair, tcross, hand2, left_ptr ...)
//   window TITLE [TIMEOUT_MS] id of a viewable window whose _NET_WM_NAME (or
//                             WM_NAME) is TITLE, waiting up to TIMEOUT_MS
//   gone TITLE [TIMEOUT_MS]   waits until no such window is viewable
//   client ID                 client area of a window: "X Y W H" on the screen
//   delete ID                 sends a WM_DELETE_WINDOW close request to it
//   shot FILE                 the whole screen as a binary PPM ("-": stdout)
//
// Exit status: 0 on success, 1 when the thing looked for is not there,
// 2 on a usage or X error.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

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

void clickAt(Display* dpy, int x, int y) {
  XTestFakeMotionEvent(dpy, -1, x, y, CurrentTime);
  XSync(dpy, False);
  XTestFakeButtonEvent(dpy, 1, True, CurrentTime);
  XSync(dpy, False);
  XTestFakeButtonEvent(dpy, 1, False, CurrentTime);
  XSync(dpy, False);
}

int xerrors = 0;
int onXError(Display*, XErrorEvent*) {
  ++xerrors;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<const char*> args(argv + 1, argv + argc);
  std::optional<::Window> win;
  if (args.size() >= 2 && std::strcmp(args[0], "--win") == 0) {
    win = static_cast<::Window>(number(args[1]));
    args.erase(args.begin(), args.begin() + 2);
  }
  if (args.empty()) usage("no command");
  const std::string cmd = args[0];
  const auto need = [&](std::size_t n) {
    if (args.size() != n + 1) usage(("wrong number of arguments for " + cmd).c_str());
  };

  Probe p;
  XSetErrorHandler(onXError);
  int ox = 0, oy = 0;
  if (win) p.origin(*win, ox, oy);
  const auto region = [&](std::size_t at) {
    return Rect{static_cast<int>(number(args[at])) + ox, static_cast<int>(number(args[at + 1])) + oy,
                static_cast<int>(number(args[at + 2])), static_cast<int>(number(args[at + 3]))};
  };

  if (cmd == "pixel") {
    need(2);
    const int x = static_cast<int>(number(args[1])) + ox, y = static_cast<int>(number(args[2])) + oy;
    const auto img = p.grab({x, y, 1, 1});
    const std::int32_t v = img.px[0];
    if (v < 0) usage("pixel outside the screen");
    std::printf("%d,%d,%d\n", (v >> 16) & 255, (v >> 8) & 255, v & 255);
    return 0;
  }
  if (cmd == "count-other") {
    need(5);
    const Rgb c = colour(args[1]);
    const auto img = p.grab(region(2));
    const long n = std::count_if(img.px.begin(), img.px.end(), [&](std::int32_t v) { return v != packed(c); });
    std::printf("%ld\n", n);
    return 0;
  }
  if (cmd == "wait-count") {
    need(7);
    const Rgb c = colour(args[1]);
    const Rect r = region(2);
    const long min = number(args[6]);
    const auto start = Clock::now();
    const auto deadline = start + std::chrono::milliseconds(number(args[7]));
    long n = 0;
    for (;;) {
      const auto img = p.grab(r);
      n = std::count(img.px.begin(), img.px.end(), packed(c));
      if (n >= min) {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
        std::printf("%lld %d\n", static_cast<long long>(ms), *leftmost(img, c) - ox);
        return 0;
      }
      if (Clock::now() >= deadline) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
    std::printf("none %ld\n", n);
    return 1;
  }
  if (cmd == "wait-change") {
    need(5);
    const Rect r = region(1);
    const auto start = Clock::now();
    const auto deadline = start + std::chrono::milliseconds(number(args[5]));
    const auto first = p.grab(r).px;
    while (Clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      if (p.grab(r).px != first) {
        std::printf("%lld\n", static_cast<long long>(
                                  std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count()));
        return 0;
      }
    }
    std::printf("none\n");
    return 1;
  }
  if (cmd == "find" || cmd == "count") {
    need(5);
    const Rgb c = colour(args[1]);
    const auto img = p.grab(region(2));
    if (cmd == "find") {
      const auto x = leftmost(img, c);
      if (!x) {
        std::printf("none\n");
        return 1;
      }
      std::printf("%d\n", *x - ox);
      return 0;
    }
    const long n = std::count(img.px.begin(), img.px.end(), packed(c));
    std::printf("%ld\n", n);
    return 0;
  }
  if (cmd == "hash") {
    need(4);
    const auto img = p.grab(region(1));
    std::uint64_t h = 14695981039346656037ull;
    for (const auto v : img.px) h = fnv(h, static_cast<std::uint32_t>(v));
    std::printf("%016llx\n", static_cast<unsigned long long>(h));
    return 0;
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
          if (cmd == "click-when") {
            clickAt(p.dpy(), *x + offset, r.y + r.h / 2);
          } else {
            XTestFakeMotionEvent(p.dpy(), -1, *x + offset, r.y + r.h / 2, CurrentTime);
            XSync(p.dpy(), False);
          }
          std::printf("%d\n", rel);
          return 0;
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
    std::printf("none\n");
    return 1;
  }
  if (cmd == "cursor") {
    need(0);
    std::printf("%s\n", cursorSignature(p.dpy()).c_str());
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
      if (cmd == "window" && w) {
        std::printf("%lu\n", *w);
        return 0;
      }
      if (cmd == "gone" && !w) return 0;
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
