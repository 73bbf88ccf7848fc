// Presenting into an X window: an image of the window's own pixel format,
// as large as the window's client area in device pixels, into which the
// host writes the changed parts of a form's buffer (converted and enlarged
// by the scale, hosts/common/pixels.h) and from which it puts them on the screen.
// The image is in this machine's byte order; it is shared with the X server
// when the server runs on this machine and reads that order (MIT-SHM), else
// sent in the requests, which Xlib reorders for the server.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <vector>

#include "hosts/common/pixels.h"
#include "ui/geometry.h"
#include "ui/painter.h"

namespace host::x11 {

// The pixel format of a window's visual; unsupported() when the host cannot
// show the layer's colours in it (palettes, fewer than 15 bits).
PixelFormat formatOf(Display* display, Window window);

class WindowImage {
 public:
  WindowImage(Display* display, Window window, const PixelFormat& format);
  ~WindowImage();
  WindowImage(const WindowImage&) = delete;
  WindowImage& operator=(const WindowImage&) = delete;

  // Puts the layer rectangles of `buffer` on the window, enlarged `scale`
  // times; the window's client area is `deviceW` × `deviceH` device pixels
  // (beyond the buffer's enlargement it shows `ground`).
  void put(const ui::PixelBuffer& buffer, ui::Color ground, const std::vector<ui::Rect>& rects, int scale, int deviceW,
           int deviceH);
  std::size_t bytes() const;

 private:
  void allocate(int w, int h);
  void release();

  Display* display_;
  Window window_;
  GC gc_ = nullptr;
  PixelConverter convert_;
  XImage* image_ = nullptr;
  XShmSegmentInfo shm_{};
  bool shared_ = false;
  std::vector<char> heap_;  // the pixels when not shared
};

}  // namespace host::x11
