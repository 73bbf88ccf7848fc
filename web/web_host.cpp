#include "web/web_host.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>

#include "ui/application.h"
#include "ui/bitmap.h"
#include "ui/controls.h"
#include "ui/form.h"

// --- The page's side (web/desktop.js) ---------------------------------------

// clang-format off
EM_JS(void, page_create, (int id, const char* caption, int sizeable, int icons), {
  Desktop.create(id, UTF8ToString(caption), sizeable, icons);
});
EM_JS(void, page_show, (int id, int left, int top, int width, int height, int state), {
  Desktop.show(id, left, top, width, height, state);
});
EM_JS(void, page_hide, (int id), { Desktop.hide(id); });
EM_JS(void, page_caption, (int id, const char* caption), { Desktop.caption(id, UTF8ToString(caption)); });
EM_JS(void, page_bounds, (int id, int left, int top, int width, int height), {
  Desktop.bounds(id, left, top, width, height);
});
EM_JS(void, page_present, (int id, int width, int height, const void* data, int count), {
  Desktop.present(id, width, height, data, count);
});
EM_JS(void, page_icon, (const void* data, int width, int height), { Desktop.icon(data, width, height); });
EM_JS(void, page_pointer, (int shape), { Desktop.pointer(shape); });
EM_JS(void, page_error, (const char* message), { Desktop.error(UTF8ToString(message)); });
EM_JS(void, page_remove_all, (), { Desktop.removeAll(); });
EM_JS(void, page_woke, (double due, double now, double ticks), { Desktop.woke(due, now, ticks); });
// clang-format on

namespace web {

namespace {

// A pixel of the layer (0x00RRGGBB) as the canvas takes it: R, G, B and an
// opaque A, byte after byte in memory.
std::uint32_t canvasPixel(std::uint32_t p) { return 0xff000000u | (p & 0xff) << 16 | (p & 0xff00) | (p >> 16 & 0xff); }

}  // namespace

WebHost* WebHost::instance_ = nullptr;

WebHost::WebHost(bool virtualClock) : virtualClock_(virtualClock) { instance_ = this; }

WebHost::~WebHost() {
  if (timeout_) emscripten_clear_timeout(timeout_);
  if (instance_ == this) instance_ = nullptr;
}

std::int64_t WebHost::now() const {
  if (virtualClock_) return virtualNow_;
  return static_cast<std::int64_t>(std::floor(emscripten_get_now() * 1000.0));
}

WebHost::Win* WebHost::find(const ui::Form& form) {
  for (Win& w : windows_)
    if (w.form == &form) return &w;
  return nullptr;
}

WebHost::Win* WebHost::find(int id) {
  for (Win& w : windows_)
    if (w.id == id) return &w;
  return nullptr;
}

void WebHost::removeWindows() {
  windows_.clear();
  iconSent_ = false;
  page_remove_all();
}

// --- Windows ----------------------------------------------------------------

void WebHost::showWindow(ui::Form& form) {
  if (!iconSent_ && form.app().Icon) {
    // The application icon, its key colour (the ground around the drawing)
    // clear, as RGBA bytes.
    const ui::Bitmap& icon = *form.app().Icon;
    scratch_.clear();
    for (int y = 0; y < icon.height(); ++y)
      for (int x = 0; x < icon.width(); ++x) {
        const std::uint32_t p = icon.pixel(x, y);
        scratch_.push_back(p == icon.keyPixel() ? 0 : canvasPixel(p));
      }
    page_icon(scratch_.data(), icon.width(), icon.height());
    iconSent_ = true;
  }
  Win* w = find(form);
  if (!w) {
    w = &windows_.emplace_back(Win{&form, nextId_++});
    page_create(w->id, form.Caption.get().c_str(), form.Sizeable, static_cast<int>(form.BorderIcons));
  }
  // The page keeps the normal bounds apart and lays a maximised window over
  // the backdrop itself.
  const ui::Rect normal = form.normalBounds();
  page_show(w->id, normal.x, normal.y, normal.w, normal.h, static_cast<int>(form.State));
  form.app().windowFrameKnown(form, kFrame);
}

void WebHost::hideWindow(ui::Form& form) {
  if (Win* w = find(form)) page_hide(w->id);
}

void WebHost::captionChanged(ui::Form& form) {
  if (Win* w = find(form)) page_caption(w->id, form.Caption.get().c_str());
}

void WebHost::boundsChanged(ui::Form& form) {
  if (Win* w = find(form)) {
    const ui::Rect normal = form.normalBounds();
    page_bounds(w->id, normal.x, normal.y, normal.w, normal.h);
  }
}

// --- Painting ---------------------------------------------------------------

void WebHost::present(ui::Form& form, const std::vector<ui::Rect>& rects) {
  Win* w = find(form);
  if (!w) return;
  // Each rectangle as x, y, width, height, then its pixels as the canvas
  // takes them: R, G, B, A bytes in memory.
  const ui::PixelBuffer& buf = form.buffer();
  std::size_t size = 0;
  for (const ui::Rect& want : rects) {
    const ui::Rect r = want.intersect(buf.rect());
    if (!r.empty()) size += 4 + static_cast<std::size_t>(r.w) * r.h;
  }
  scratch_.resize(size);
  std::uint32_t* out = scratch_.data();
  int count = 0;
  for (const ui::Rect& want : rects) {
    const ui::Rect r = want.intersect(buf.rect());
    if (r.empty()) continue;
    *out++ = static_cast<std::uint32_t>(r.x);
    *out++ = static_cast<std::uint32_t>(r.y);
    *out++ = static_cast<std::uint32_t>(r.w);
    *out++ = static_cast<std::uint32_t>(r.h);
    for (int y = r.y; y < r.y + r.h; ++y) {
      const std::uint32_t* row = buf.row(y) + r.x;
      for (int x = 0; x < r.w; ++x) *out++ = canvasPixel(row[x]);
    }
    ++count;
  }
  if (count) page_present(w->id, buf.width(), buf.height(), scratch_.data(), count);
}

void WebHost::setPointer(ui::Pointer shape) { page_pointer(static_cast<int>(shape)); }

void WebHost::reportError(const std::string& message) { page_error(message.c_str()); }

// --- The loop ---------------------------------------------------------------
// The page calls back: each event is delivered and ends a pass, and one
// timeout wakes the page for the next due tick. Nothing runs in between.

void WebHost::runLoop(ui::Application& app) {
  app_ = &app;
  endPass();
}

void WebHost::event(int id, const std::function<void(ui::Application&, ui::Form*)>& deliver) {
  if (!app_) return;
  ui::Form* form = nullptr;
  if (id) {
    Win* w = find(id);
    if (!w) return;  // a window of a program that has ended
    form = w->form;
  }
  app_->eventArrives(now());
  deliver(*app_, form);
  endPass();
}

void WebHost::wake() {
  timeout_ = 0;
  if (!app_) return;
  if (armedFor_)
    page_woke(static_cast<double>(*armedFor_), static_cast<double>(now()), static_cast<double>(app_->ticksDelivered()));
  armedFor_.reset();
  endPass();
}

void WebHost::advanceTo(std::int64_t us) {
  if (!app_ || !virtualClock_ || us < virtualNow_) return;
  virtualNow_ = us;
  app_->advanceTo(us);
  endPass();
}

void WebHost::endPass() {
  if (!app_->terminated()) arm(app_->pass(now()));
  if (!app_->terminated()) return;
  arm(std::nullopt);
  app_ = nullptr;
  if (onTerminated_) onTerminated_();
}

void WebHost::arm(std::optional<std::int64_t> due) {
  if (virtualClock_ || due == armedFor_) return;
  if (timeout_) emscripten_clear_timeout(timeout_);
  timeout_ = 0;
  armedFor_ = due;
  if (!due) return;
  // setTimeout counts whole milliseconds and never fires early: round up,
  // so that the wake-up finds the tick due.
  const double ms = std::ceil(static_cast<double>(*due - now()) / 1000.0);
  timeout_ = emscripten_set_timeout(&WebHost::timeoutFired, ms < 0 ? 0 : ms, this);
}

void WebHost::timeoutFired(void* self) { static_cast<WebHost*>(self)->wake(); }

}  // namespace web

// --- Entry points for the page ------------------------------------------------

namespace {

void deliver(int id, const std::function<void(ui::Application&, ui::Form&)>& f) {
  if (web::WebHost* h = web::WebHost::instance())
    h->event(id, [&](ui::Application& app, ui::Form* form) {
      if (form) f(app, *form);
    });
}

ui::Key keyOf(int code) {
  switch (code) {
    case 0:
      return ui::Key::Tab;
    case 1:
      return ui::Key::Left;
    case 2:
      return ui::Key::Right;
    case 3:
      return ui::Key::Up;
    case 4:
      return ui::Key::Down;
    case 5:
      return ui::Key::Space;
    case 6:
      return ui::Key::Enter;
    default:
      return ui::Key::Other;
  }
}

}  // namespace

extern "C" {

// kind: 0 press, 1 release, 2 move, 3 leave (left button only).
EMSCRIPTEN_KEEPALIVE void psohonba_mouse(int id, int kind, int x, int y) {
  deliver(id, [&](ui::Application& app, ui::Form& f) {
    switch (kind) {
      case 0:
        app.mouseDown(f, x, y);
        break;
      case 1:
        app.mouseUp(f, x, y);
        break;
      case 2:
        app.mouseMove(f, x, y);
        break;
      default:
        app.mouseLeave(f);
        break;
    }
  });
}

// code: 0 Tab, 1-4 arrows (left, right, up, down), 5 Space, 6 Enter, else
// another key.
EMSCRIPTEN_KEEPALIVE void psohonba_key(int id, int down, int code, int shift) {
  deliver(id, [&](ui::Application& app, ui::Form& f) {
    if (down)
      app.keyDown(f, keyOf(code), shift != 0);
    else
      app.keyUp(f, keyOf(code));
  });
}

EMSCRIPTEN_KEEPALIVE void psohonba_close(int id) {
  deliver(id, [](ui::Application& app, ui::Form& f) { app.closeRequest(f); });
}

// id 0: none of the program's windows is active.
EMSCRIPTEN_KEEPALIVE void psohonba_activate(int id) {
  if (web::WebHost* h = web::WebHost::instance())
    h->event(id, [](ui::Application& app, ui::Form* f) { app.activate(f); });
}

EMSCRIPTEN_KEEPALIVE void psohonba_moved(int id, int left, int top) {
  deliver(id, [&](ui::Application& app, ui::Form& f) { app.windowMoved(f, left, top); });
}

EMSCRIPTEN_KEEPALIVE void psohonba_resized(int id, int width, int height) {
  deliver(id, [&](ui::Application& app, ui::Form& f) { app.windowResized(f, width, height); });
}

// state: 0 normal, 1 minimised, 2 maximised.
EMSCRIPTEN_KEEPALIVE void psohonba_state(int id, int state) {
  deliver(id, [&](ui::Application& app, ui::Form& f) {
    app.windowStateChanged(f, state == 1   ? ui::WindowState::Minimized
                              : state == 2 ? ui::WindowState::Maximized
                                           : ui::WindowState::Normal);
  });
}

// The page became visible again: the ticks that a throttled timeout held
// back are delivered now (one tick, then the rhythm).
EMSCRIPTEN_KEEPALIVE void psohonba_wake() {
  if (web::WebHost* h = web::WebHost::instance()) h->event(0, [](ui::Application&, ui::Form*) {});
}

// Virtual clock only: the time in milliseconds from the start.
EMSCRIPTEN_KEEPALIVE void psohonba_advance_to(double ms) {
  if (web::WebHost* h = web::WebHost::instance()) h->advanceTo(static_cast<std::int64_t>(std::llround(ms * 1000.0)));
}

// Tests: how many timers the program may run from now on.
EMSCRIPTEN_KEEPALIVE void psohonba_set_timer_capacity(int capacity) {
  if (web::WebHost* h = web::WebHost::instance(); h && h->app()) h->app()->timers().setCapacity(capacity);
}

EMSCRIPTEN_KEEPALIVE int psohonba_running_timers() {
  web::WebHost* h = web::WebHost::instance();
  return h && h->app() ? h->app()->timers().running() : -1;
}

}  // extern "C"
