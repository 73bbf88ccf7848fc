// What the desktop host tells the X window system about a window beyond
// what SDL does: the title-bar buttons (Motif hints), the states it asks the
// window manager for before mapping (maximised; left out of the taskbar and
// pager), the ICCCM group of the program's windows, window titles readable
// by every client, the application icon in several sizes, and the frame the
// window manager put around a window.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "ui/bitmap.h"
#include "ui/host.h"

namespace ui {
class Form;
}

namespace host::x11 {

void setTitleBarButtons(Display* display, Window window, const ui::Form& form);

// The window manager states a window asks for when it is mapped. Every
// window but the main one stays out of the taskbar and the pager, so that
// the program has one entry there.
void setRequestedStates(Display* display, Window window, bool maximized, bool outOfTaskbar);

// One window group for all the program's windows, led by the main window
// (WM_HINTS and WM_CLIENT_LEADER), and the state the window is mapped in.
void setGroupAndInitialState(Display* display, Window window, Window leader, bool iconic);

// WM_NAME and WM_ICON_NAME as ICCCM has them: STRING when Latin-1 holds the
// title, else COMPOUND_TEXT. (SDL writes _NET_WM_NAME in UTF-8.)
void setLegacyTitle(Display* display, Window window, const std::string& utf8);

// The _NET_WM_ICON data for an icon in these sizes, each enlarged pixel for
// pixel from the picture, its key colour clear.
std::vector<unsigned long> iconData(const ui::Bitmap& icon, std::initializer_list<int> sizes);
void setIcon(Display* display, Window window, const std::vector<unsigned long>& data);

// The frame around a mapped window: none when no window manager framed it
// (its parent is the root window), else what the manager says in
// _NET_FRAME_EXTENTS, or what the geometry of its frame shows.
ui::FrameExtents frameOf(Display* display, Window window);

// Whether the window manager holds the window minimised (WM_STATE Iconic).
// A window that was unmapped for another reason (destroyed, or left by a
// window manager that has gone) is not.
bool iconic(Display* display, Window window);

// Where the window's client area lies on the screen.
void clientPosition(Display* display, Window window, int& x, int& y);

}  // namespace host::x11
