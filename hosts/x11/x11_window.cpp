/*
 * Writes the properties by which a window tells the window manager about its title bar, states,
 * group, title and icon, and reads back how the manager framed, minimised and placed it. The
 * functions keep no state of their own: what they share lies in the X server, as properties of the
 * window passed in. The requested states and the initial state belong before mapping, since a
 * manager reads them at that moment, while the frame can be read only once the manager has
 * reparented the window. iconData builds the array that setIcon sends, so one array can serve
 * several windows.
 */
#include "hosts/x11/x11_window.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include "hosts/common/icon.h"
#include "ui/form.h"

namespace host::x11 {

namespace {
// False lets the server create an atom it does not know yet, so a property can be set before any
// other client has used its name.
Atom atom(Display* display, const char* name) { return XInternAtom(display, name, False); }
}  // namespace

void setTitleBarButtons(Display* display, Window window, const ui::Form& form) {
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
  // Motif hints know no greyed-out box: a box the window does not allow is
  // left out, with its function.
  const ui::Decoration d = form.decoration();
  // Moving, the border and the title are granted to every form. One with only a close box ends
  // with functions 4 | 32 = 36 and decorations 2 | 8 | 16 = 26.
  unsigned long functions = kFuncMove, decorations = kDecBorder | kDecTitle;
  if (d.sizeable) {
    functions |= kFuncResize;
    decorations |= kDecResize;
  }
  if (d.closeBox) {
    functions |= kFuncClose;
    decorations |= kDecMenu;
  }
  if (d.minimizeBox == ui::TitleBox::Enabled) {
    functions |= kFuncMinimize;
    decorations |= kDecMinimize;
  }
  if (d.maximizeBox == ui::TitleBox::Enabled) {
    functions |= kFuncMaximize;
    decorations |= kDecMaximize;
  }
  const unsigned long hints[5] = {kHasFunctions | kHasDecorations, functions, decorations, 0, 0};
  const Atom motif = atom(display, "_MOTIF_WM_HINTS");
  // Xlib takes format 32 data as an array of C long, even where long has 64 bits, so the elements
  // must not become 32-bit integers.
  XChangeProperty(display, window, motif, motif, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(hints), 5);
}

void setRequestedStates(Display* display, Window window, bool maximized, bool outOfTaskbar) {
  std::vector<Atom> states;
  if (maximized) {
    states.push_back(atom(display, "_NET_WM_STATE_MAXIMIZED_VERT"));
    states.push_back(atom(display, "_NET_WM_STATE_MAXIMIZED_HORZ"));
  }
  if (outOfTaskbar) {
    states.push_back(atom(display, "_NET_WM_STATE_SKIP_TASKBAR"));
    states.push_back(atom(display, "_NET_WM_STATE_SKIP_PAGER"));
  }
  // With neither state asked for, the list is empty and the replacement clears what the property
  // held before.
  XChangeProperty(display, window, atom(display, "_NET_WM_STATE"), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(states.data()), static_cast<int>(states.size()));
}

void setGroupAndInitialState(Display* display, Window window, Window leader, bool iconic) {
  XWMHints* hints = XGetWMHints(display, window);
  XWMHints fresh{};
  XWMHints* h = hints ? hints : &fresh;
  // Only these two flags are added: hints already on the window, such as its input hint, are read
  // first and written back unchanged.
  h->flags |= WindowGroupHint | StateHint;
  h->window_group = leader;
  h->initial_state = iconic ? IconicState : NormalState;
  XSetWMHints(display, window, h);
  if (hints) XFree(hints);
  XChangeProperty(display, window, atom(display, "WM_CLIENT_LEADER"), XA_WINDOW, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&leader), 1);
}

void setLegacyTitle(Display* display, Window window, const std::string& utf8) {
  // Latin-1 when every character fits in it.
  std::string latin1;
  bool fits = true;
  for (std::size_t i = 0; i < utf8.size() && fits;) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    if (b < 0x80) {
      latin1 += static_cast<char>(b);
      ++i;
    } else if ((b == 0xc2 || b == 0xc3) && i + 1 < utf8.size()) {
      // The lead byte's low two bits become the top two of the character: 0xc3 0xa9 gives 0xc0 |
      // 0x29 = 0xe9, an e with acute accent.
      latin1 += static_cast<char>(((b & 0x03) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3f));
      i += 2;
    } else {
      fits = false;
    }
  }
  XTextProperty text{};
  if (fits) {
    text.value = reinterpret_cast<unsigned char*>(latin1.data());
    text.encoding = XA_STRING;
    text.format = 8;
    text.nitems = latin1.size();
    XSetWMName(display, window, &text);
    XSetWMIconName(display, window, &text);
    return;
  }
  char* list[] = {const_cast<char*>(utf8.c_str())};
  // A positive result counts characters that could not be converted, but the text is still usable;
  // only negative results are errors. Xlib allocates this value, hence the XFree, unlike the
  // pointer into latin1 above.
  if (Xutf8TextListToTextProperty(display, list, 1, XCompoundTextStyle, &text) >= Success) {
    XSetWMName(display, window, &text);
    XSetWMIconName(display, window, &text);
    XFree(text.value);
  }
}

std::vector<unsigned long> iconData(const ui::Bitmap& icon, std::initializer_list<int> sizes) {
  std::size_t total = 0;
  // Each size takes a width, a height and size × size pixels: 16 and 32 need 258 + 1026 = 1284
  // elements.
  for (const int size : sizes) total += 2 + static_cast<std::size_t>(size) * size;
  std::vector<unsigned long> data;
  data.reserve(total);
  for (const int size : sizes) {
    data.push_back(static_cast<unsigned long>(size));
    data.push_back(static_cast<unsigned long>(size));
    for (const std::uint32_t p : host::iconPixels(icon, size)) data.push_back(p);
  }
  return data;
}

void setIcon(Display* display, Window window, const std::vector<unsigned long>& data) {
  XChangeProperty(display, window, atom(display, "_NET_WM_ICON"), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
}

ui::FrameExtents frameOf(Display* display, Window window) {
  Window root = 0, parent = 0, *children = nullptr;
  unsigned n = 0;
  if (!XQueryTree(display, window, &root, &parent, &children, &n)) return {};
  if (children) XFree(children);
  // Not reparented: no window manager framed it (any old _NET_FRAME_EXTENTS
  // is from a manager that has gone).
  if (parent == root) return {};
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  ui::FrameExtents frame;
  bool known = false;
  if (XGetWindowProperty(display, window, atom(display, "_NET_FRAME_EXTENTS"), 0, 4, False, XA_CARDINAL, &type, &format,
                         &count, &after, &data) == Success &&
      data) {
    if (format == 32 && count == 4) {
      const long* v = reinterpret_cast<const long*>(data);
      // The property lists left, right, top, bottom, whereas the result is filled as left, top,
      // right, bottom, hence the swapped middle indices.
      frame = {static_cast<int>(v[0]), static_cast<int>(v[2]), static_cast<int>(v[1]), static_cast<int>(v[3])};
      known = true;
    }
    XFree(data);
  }
  if (known) return frame;
  // The frame is the window's ancestor just below the root.
  Window top = window;
  // Climbs parent by parent, because a manager may nest several windows around the client; when w
  // reaches the root, top holds the outermost one.
  for (Window w = window; w != root;) {
    top = w;
    if (!XQueryTree(display, w, &root, &parent, &children, &n)) return {};
    if (children) XFree(children);
    w = parent;
  }
  XWindowAttributes outer{}, inner{};
  if (!XGetWindowAttributes(display, top, &outer) || !XGetWindowAttributes(display, window, &inner)) return {};
  int x = 0, y = 0;
  Window child = 0;
  XTranslateCoordinates(display, window, top, 0, 0, &x, &y, &child);
  // x and y are the client's offset inside the frame, and the rest is right and bottom. A client
  // of 800 × 600 at (4, 24) in a frame of 808 × 628 gives 4, 24, 4, 4.
  return {x, y, outer.width - inner.width - x, outer.height - inner.height - y};
}

bool iconic(Display* display, Window window) {
  const Atom wmState = atom(display, "WM_STATE");
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  bool result = false;
  if (XGetWindowProperty(display, window, wmState, 0, 2, False, wmState, &type, &format, &count, &after, &data) ==
          Success &&
      data) {
    // The first element is the state. A window without the property yields no data and counts as
    // not minimised.
    result = format == 32 && count >= 1 && reinterpret_cast<const long*>(data)[0] == IconicState;
    XFree(data);
  }
  return result;
}

void clientPosition(Display* display, Window window, int& x, int& y) {
  Window child = 0;
  x = y = 0;
  // Translating the window's own origin to the root gives the screen position even inside a frame,
  // where the window's x and y are relative to its parent.
  XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
}

}  // namespace host::x11
