#include "hosts/x11/x11_image.h"

#include <X11/Xutil.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstdlib>
#include <string>

#include "hosts/x11/x11_errors.h"

namespace host::x11 {

PixelFormat formatOf(Display* display, Window window) {
  XWindowAttributes a{};
  PixelFormat f{0, 0, 0, 0};
  if (!XGetWindowAttributes(display, window, &a) || !a.visual) return f;
  if (a.visual->c_class != TrueColor) return f;
  int n = 0;
  if (XPixmapFormatValues* formats = XListPixmapFormats(display, &n)) {
    for (int i = 0; i < n; ++i)
      if (formats[i].depth == a.depth) f.bitsPerPixel = formats[i].bits_per_pixel;
    XFree(formats);
  }
  f.redMask = static_cast<std::uint32_t>(a.visual->red_mask);
  f.greenMask = static_cast<std::uint32_t>(a.visual->green_mask);
  f.blueMask = static_cast<std::uint32_t>(a.visual->blue_mask);
  return f;
}

namespace {
// Xlib's name of the byte order the host writes its images in.
constexpr int kImageOrder = kImageByteOrder == ByteOrder::MsbFirst ? MSBFirst : LSBFirst;

bool wantShared(Display* display) {
  // Shared memory needs the server on this machine, and the server's byte
  // order: the server reads a shared image as it is, where Xlib reorders an
  // image sent in a request (a big-endian client under an emulator, or a
  // server of another byte order, sends its images). PSOHONBA_NO_SHM lets
  // that path be checked where shared memory would do.
  return ImageByteOrder(display) == kImageOrder && XShmQueryExtension(display) && !std::getenv("PSOHONBA_NO_SHM");
}
}  // namespace

WindowImage::WindowImage(Display* display, Window window, const PixelFormat& format)
    : display_(display), window_(window), gc_(XCreateGC(display, window, 0, nullptr)), convert_(format) {}

WindowImage::~WindowImage() {
  release();
  XFreeGC(display_, gc_);
}

std::size_t WindowImage::bytes() const {
  return image_ ? static_cast<std::size_t>(image_->bytes_per_line) * image_->height : 0;
}

void WindowImage::release() {
  if (!image_) return;
  if (shared_) {
    XShmDetach(display_, &shm_);
    XSync(display_, False);
    shmdt(shm_.shmaddr);
  }
  image_->data = nullptr;  // the pixels are not Xlib's to free
  XDestroyImage(image_);
  image_ = nullptr;
  heap_ = {};
  shared_ = false;
}

void WindowImage::allocate(int w, int h) {
  release();
  XWindowAttributes a{};
  XGetWindowAttributes(display_, window_, &a);
  if (wantShared(display_)) {
    image_ = XShmCreateImage(display_, a.visual, static_cast<unsigned>(a.depth), ZPixmap, nullptr, &shm_,
                             static_cast<unsigned>(w), static_cast<unsigned>(h));
    if (image_) {
      shm_.shmid = shmget(IPC_PRIVATE, static_cast<std::size_t>(image_->bytes_per_line) * h, IPC_CREAT | 0600);
      shm_.shmaddr = shm_.shmid >= 0 ? static_cast<char*>(shmat(shm_.shmid, nullptr, 0)) : nullptr;
      bool attached = false;
      if (shm_.shmaddr && shm_.shmaddr != reinterpret_cast<char*>(-1)) {
        shm_.readOnly = False;
        ErrorTrap trap(display_);
        XShmAttach(display_, &shm_);
        attached = !trap.failed();
      }
      // Marked for removal at once: the segment goes when both sides let
      // go of it, even if the program is killed.
      if (shm_.shmid >= 0) shmctl(shm_.shmid, IPC_RMID, nullptr);
      if (attached) {
        image_->data = shm_.shmaddr;
        shared_ = true;
        return;
      }
      if (shm_.shmaddr && shm_.shmaddr != reinterpret_cast<char*>(-1)) shmdt(shm_.shmaddr);
      image_->data = nullptr;
      XDestroyImage(image_);
      image_ = nullptr;
    }
  }
  const int pad = convert_.bytesPerPixel() * 8;
  image_ = XCreateImage(display_, a.visual, static_cast<unsigned>(a.depth), ZPixmap, 0, nullptr,
                        static_cast<unsigned>(w), static_cast<unsigned>(h), pad, 0);
  if (!image_) return;
  // The pixels are written in this machine's byte order; Xlib reorders them
  // for a server of the other order.
  image_->byte_order = kImageOrder;
  XInitImage(image_);
  heap_.assign(static_cast<std::size_t>(image_->bytes_per_line) * h, 0);
  image_->data = heap_.data();
}

void WindowImage::put(const ui::PixelBuffer& buffer, ui::Color ground, const std::vector<ui::Rect>& rects, int scale,
                      int deviceW, int deviceH) {
  if (deviceW <= 0 || deviceH <= 0) return;
  // A new size gets a new image, so that one shrunk after a peak gives the
  // memory back.
  if (!image_ || image_->width != deviceW || image_->height != deviceH) allocate(deviceW, deviceH);
  if (!image_) return;
  auto* pixels = reinterpret_cast<std::uint8_t*>(image_->data);
  bool any = false;
  for (const ui::Rect& r : rects) {
    const ui::Rect d = ui::Rect{r.x * scale, r.y * scale, r.w * scale, r.h * scale}.intersect({0, 0, deviceW, deviceH});
    if (d.empty()) continue;
    enlarge(buffer, r, scale, convert_, ground, pixels, image_->bytes_per_line, deviceW, deviceH);
    if (shared_) {
      XShmPutImage(display_, window_, gc_, image_, d.x, d.y, d.x, d.y, static_cast<unsigned>(d.w),
                   static_cast<unsigned>(d.h), False);
    } else {
      XPutImage(display_, window_, gc_, image_, d.x, d.y, d.x, d.y, static_cast<unsigned>(d.w),
                static_cast<unsigned>(d.h));
    }
    any = true;
  }
  if (!any) return;
  // The server reads a shared image when it gets to the request: wait for it
  // before the image is written again.
  if (shared_) {
    XSync(display_, False);
  } else {
    XFlush(display_);
  }
}

}  // namespace host::x11
