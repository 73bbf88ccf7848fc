#include "hosts/web/web_host.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <string>
#include <utility>

#include "hosts/common/icon.h"
#include "hosts/common/scale.h"
#include "ui/application.h"
#include "ui/bitmap.h"
#include "ui/controls.h"
#include "ui/form.h"

// --- The page's side (hosts/web/desktop.js) -----------------------------------
// Each calls the function of the page's Desktop that it names; desktop.js
// writes the declaration above that function, with the same parameters, and
// the page's entry points below have the page's call written above them
// (tests/web/test_wire.js holds the two sides to each other).

// clang-format off
EM_JS(void, page_frame, (int left, int top, int right, int bottom, int border, int titleBar, int corner), {
  Desktop.frame(left, top, right, bottom, border, titleBar, corner);
});
EM_JS(void, page_number, (const char* group, const char* name, int value), {
  Desktop.number(UTF8ToString(group), UTF8ToString(name), value);
});
EM_JS(void, page_setup, (), { Desktop.setup(); });
EM_JS(void, page_create, (int id, const char* caption, int icon, int closeBox, int minimizeBox, int maximizeBox,
                          int sizeable), {
  Desktop.create(id, UTF8ToString(caption), icon, closeBox, minimizeBox, maximizeBox, sizeable);
});
EM_JS(void, page_show, (int id, int left, int top, int width, int height, int state), {
  Desktop.show(id, left, top, width, height, state);
});
EM_JS(void, page_hide, (int id), { Desktop.hide(id); });
EM_JS(void, page_activated, (int id), { Desktop.activated(id); });
EM_JS(void, page_caption, (int id, const char* text), { Desktop.caption(id, UTF8ToString(text)); });
EM_JS(void, page_bounds, (int id, int left, int top, int width, int height), {
  Desktop.bounds(id, left, top, width, height);
});
EM_JS(void, page_present, (int id, int w, int h, const void* ptr, int count), {
  Desktop.present(id, w, h, ptr, count);
});
EM_JS(void, page_describe, (int id, const char* json), { Desktop.describe(id, UTF8ToString(json)); });
EM_JS(void, page_icon, (const void* ptr, int w, int h), { Desktop.icon(ptr, w, h); });
EM_JS(void, page_pointer, (const char* name), { Desktop.pointer(UTF8ToString(name)); });
EM_JS(void, page_error, (const char* message), { Desktop.error(UTF8ToString(message)); });
EM_JS(void, page_remove_all, (), { Desktop.removeAll(); });
EM_JS(void, page_fit_to, (int width, int height), { Desktop.fitTo(width, height); });
EM_JS(void, page_woke, (double due, double now, double ticks), { Desktop.woke(due, now, ticks); });
// clang-format on

namespace host::web {

namespace {

// What the page reports of the pointer (psohonba_mouse): a press and a
// release of the left button, a move, the pointer leaving the window, and a
// press that the browser took back without a release.
enum class PageMouse { Press, Release, Move, Leave, Cancel };

// The keys that act in the game, by the page's names for them
// (KeyboardEvent.key); every other key is Key::Other.
constexpr std::pair<const char*, ui::Key> kPageKeys[] = {{"Tab", ui::Key::Tab},          {"ArrowLeft", ui::Key::Left},
                                                         {"ArrowRight", ui::Key::Right}, {"ArrowUp", ui::Key::Up},
                                                         {"ArrowDown", ui::Key::Down},   {" ", ui::Key::Space},
                                                         {"Enter", ui::Key::Enter}};

// What the page and the program exchange, told to the page once: the frame
// it draws (its extents and its parts), then the numbers by which this host
// sends and takes the window states, the keys, the title-bar boxes and the
// pointer's reports (the enums' own values), each by its name.
void setUpPage() {
  const ui::FrameExtents& f = ui::kClassicFrame;
  page_frame(f.left, f.top, f.right, f.bottom, ui::kClassic.border, ui::kClassic.titleBar, ui::kClassic.corner);
  auto number = [](const char* group, const char* name, auto value) {
    page_number(group, name, static_cast<int>(value));
  };
  number("state", "normal", ui::WindowState::Normal);
  number("state", "minimized", ui::WindowState::Minimized);
  number("state", "maximized", ui::WindowState::Maximized);
  for (const auto& [name, key] : kPageKeys) number("key", name, key);
  number("otherKey", "other", ui::Key::Other);
  number("titleBox", "absent", ui::TitleBox::Absent);
  number("titleBox", "disabled", ui::TitleBox::Disabled);
  number("titleBox", "enabled", ui::TitleBox::Enabled);
  number("mouse", "press", PageMouse::Press);
  number("mouse", "release", PageMouse::Release);
  number("mouse", "move", PageMouse::Move);
  number("mouse", "leave", PageMouse::Leave);
  number("mouse", "cancel", PageMouse::Cancel);
  page_setup();
}

// A pixel of the layer (0x00RRGGBB) as the canvas takes it: R, G, B and an
// opaque A, byte after byte in memory.
std::uint32_t canvasPixel(std::uint32_t p) { return 0xff000000u | (p & 0xff) << 16 | (p & 0xff00) | (p >> 16 & 0xff); }

}  // namespace

WebHost* WebHost::instance_ = nullptr;

WebHost::WebHost(bool virtualClock) : virtualClock_(virtualClock) {
  instance_ = this;
  setUpPage();
}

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

void WebHost::fitScreenTo(const ui::Form& form) { page_fit_to(form.Width(), form.Height()); }

// --- Windows ----------------------------------------------------------------

void WebHost::showWindow(ui::Form& form) {
  // The page reports on a window from the moment it shows it, also before
  // the loop runs (the welcome window moved onto a small page).
  app_ = &form.app();
  if (!iconSent_ && form.app().Icon) {
    // The application icon at its own size, as RGBA bytes.
    const ui::Bitmap& icon = *form.app().Icon;
    scratch_.clear();
    for (const std::uint32_t p : host::iconPixels(icon, icon.width()))
      scratch_.push_back((p & 0xff000000u) | (canvasPixel(p) & 0xffffffu));
    page_icon(scratch_.data(), icon.width(), icon.height());
    iconSent_ = true;
  }
  Win* w = find(form);
  if (!w) {
    w = &windows_.emplace_back(Win{&form, nextId_++});
    const ui::Decoration d = form.decoration();
    page_create(w->id, form.Caption.get().c_str(), d.icon, d.closeBox, static_cast<int>(d.minimizeBox),
                static_cast<int>(d.maximizeBox), d.sizeable);
  }
  // The page keeps the normal bounds apart and lays a maximised window over
  // the backdrop itself.
  const ui::Rect normal = form.normalBounds();
  page_show(w->id, normal.x, normal.y, normal.w, normal.h, static_cast<int>(form.State));
  form.app().windowFrameKnown(form, ui::kClassicFrame);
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

// --- The description, for the page's mirror -----------------------------------

namespace {

// A text as a JSON string: the quote, the backslash and the control
// characters escaped; every other byte (UTF-8 included) as it is.
void jsonString(const std::string& s, std::string& out) {
  out += '"';
  for (const char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c < 0x20) {
      static const char kHex[] = "0123456789abcdef";
      out += "\\u00";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += ch;
    }
  }
  out += '"';
}

void jsonItems(const std::vector<ui::Item>& items, std::string& out) {
  static const char* const kKinds[] = {"button", "label", "picture", "group"};
  out += '[';
  for (std::size_t i = 0; i < items.size(); ++i) {
    const ui::Item& it = items[i];
    if (i) out += ',';
    out += "{\"id\":" + std::to_string(it.id) + ",\"kind\":\"" + kKinds[static_cast<int>(it.kind)] + "\",\"text\":";
    jsonString(it.text, out);
    out += ",\"enabled\":" + std::string(it.enabled ? "true" : "false");
    out += ",\"place\":[" + std::to_string(it.place.x) + ',' + std::to_string(it.place.y) + ',' +
           std::to_string(it.place.w) + ',' + std::to_string(it.place.h) + ']';
    out += ",\"focused\":" + std::string(it.focused ? "true" : "false");
    out += ",\"status\":" + std::string(it.status ? "true" : "false");
    out += ",\"items\":";
    jsonItems(it.items, out);
    out += '}';
  }
  out += ']';
}

}  // namespace

void WebHost::describe(ui::Form& form, const ui::Description& d) {
  Win* w = find(form);
  if (!w) return;
  // As JSON: {caption, items: [{id, kind, text, enabled, place, focused,
  // status, items}]}, the kind by its name.
  std::string json = "{\"caption\":";
  jsonString(d.caption, json);
  json += ",\"items\":";
  jsonItems(d.items, json);
  json += '}';
  page_describe(w->id, json.c_str());
}

void WebHost::setPointer(ui::Pointer shape) {
  // The page's own cursors, by their CSS names.
  switch (shape) {
    case ui::Pointer::Default:
    case ui::Pointer::Arrow:
      page_pointer("default");
      return;
    case ui::Pointer::Cross:
      page_pointer("crosshair");
      return;
    case ui::Pointer::Hand:
      page_pointer("pointer");
      return;
  }
}

void WebHost::activated(ui::Form* form) {
  const Win* w = form ? find(*form) : nullptr;
  page_activated(w ? w->id : 0);
}

bool WebHost::reportError(const std::string& message) {
  // The page's box is modal and refuses the presses on the windows behind
  // it; the page reports its closing (psohonba_error_closed).
  page_error(message.c_str());
  return true;
}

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
  // During one of the program's calls (the page answering a call of this
  // host) the event waits in the layer's queue, and that call's own pass
  // follows it.
  if (!app_->inCall()) endPass();
}

void WebHost::wake() {
  timeout_ = 0;
  if (!app_) return;
  // Woken before the due time by the page's clock (a clock that steps by
  // whole milliseconds, a timeout that comes a little early): armed again
  // for the rest, and nothing runs now.
  if (armedFor_ && now() < *armedFor_) {
    const std::int64_t due = *armedFor_;
    armedFor_.reset();
    arm(due);
    return;
  }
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
  // setTimeout counts whole milliseconds: rounded up, so that the wake-up
  // finds the tick due. Where it comes early all the same by the page's
  // clock, wake() arms it again for the rest.
  const double ms = std::ceil(static_cast<double>(*due - now()) / 1000.0);
  timeout_ = emscripten_set_timeout(&WebHost::timeoutFired, ms < 0 ? 0 : ms, this);
}

void WebHost::timeoutFired(void* self) { static_cast<WebHost*>(self)->wake(); }

}  // namespace host::web

// --- Entry points for the page ------------------------------------------------

namespace {

void deliver(int id, const std::function<void(ui::Application&, ui::Form&)>& f) {
  if (host::web::WebHost* h = host::web::WebHost::instance())
    h->event(id, [&](ui::Application& app, ui::Form* form) {
      if (form) f(app, *form);
    });
}

// A key's number as setUpPage() gave it to the page.
ui::Key keyOf(int code) {
  return code >= 0 && code < static_cast<int>(ui::Key::Other) ? static_cast<ui::Key>(code) : ui::Key::Other;
}

}  // namespace

extern "C" {

// Page: call('mouse', id, kind, x, y), kind a PageMouse; x, y the client
// pixel (none for a leave or a cancel).
EMSCRIPTEN_KEEPALIVE void psohonba_mouse(int id, int kind, int x, int y) {
  deliver(id, [&](ui::Application& app, ui::Form& f) {
    switch (static_cast<host::web::PageMouse>(kind)) {
      case host::web::PageMouse::Press:
        app.mouseDown(f, x, y);
        break;
      case host::web::PageMouse::Release:
        app.mouseUp(f, x, y);
        break;
      case host::web::PageMouse::Move:
        app.mouseMove(f, x, y);
        break;
      case host::web::PageMouse::Leave:
        app.mouseLeave(f);
        break;
      case host::web::PageMouse::Cancel:
        app.mouseCancel(f);
        break;
    }
  });
}

// Page: call('key', id, down, code, shift), code a key's number (setUpPage),
// down and shift 1 or 0.
EMSCRIPTEN_KEEPALIVE void psohonba_key(int id, int down, int code, int shift) {
  deliver(id, [&](ui::Application& app, ui::Form& f) {
    if (down)
      app.keyDown(f, keyOf(code), shift != 0);
    else
      app.keyUp(f, keyOf(code));
  });
}

// Page: call('focus', id, item), item an element's number in the window's
// description (ui::Item::id): a reader of the screen moved the focus there.
EMSCRIPTEN_KEEPALIVE void psohonba_focus(int id, int item) {
  deliver(id, [&](ui::Application& app, ui::Form& f) { app.focusRequest(f, item); });
}

// Page: call('invoke', id, item): the element pressed without a pointer
// (assistive technology's click).
EMSCRIPTEN_KEEPALIVE void psohonba_invoke(int id, int item) {
  deliver(id, [&](ui::Application& app, ui::Form& f) { app.invoke(f, item); });
}

// Page: call('close', id)
EMSCRIPTEN_KEEPALIVE void psohonba_close(int id) {
  deliver(id, [](ui::Application& app, ui::Form& f) { app.closeRequest(f); });
}

// Page: call('activate', id), id 0: none of the program's windows is active.
EMSCRIPTEN_KEEPALIVE void psohonba_activate(int id) {
  if (host::web::WebHost* h = host::web::WebHost::instance())
    h->event(id, [](ui::Application& app, ui::Form* f) { app.activate(f); });
}

// Page: call('moved', id, left, top), the outer corner.
EMSCRIPTEN_KEEPALIVE void psohonba_moved(int id, int left, int top) {
  deliver(id, [&](ui::Application& app, ui::Form& f) { app.windowMoved(f, left, top); });
}

// Page: call('resized', id, width, height), the client size.
EMSCRIPTEN_KEEPALIVE void psohonba_resized(int id, int width, int height) {
  deliver(id, [&](ui::Application& app, ui::Form& f) { app.windowResized(f, width, height); });
}

// Page: call('state', id, state), a window state's number (setUpPage).
EMSCRIPTEN_KEEPALIVE void psohonba_state(int id, int state) {
  deliver(id, [&](ui::Application& app, ui::Form& f) {
    if (state >= 0 && state <= static_cast<int>(ui::WindowState::Maximized))
      app.windowStateChanged(f, static_cast<ui::WindowState>(state));
  });
}

// Page: call('wake'). The page became visible again: the ticks that a
// throttled timeout held back are delivered now (one tick, then the rhythm).
EMSCRIPTEN_KEEPALIVE void psohonba_wake() {
  if (host::web::WebHost* h = host::web::WebHost::instance()) h->event(0, [](ui::Application&, ui::Form*) {});
}

// Page: call('error_closed'). The player closed the message box.
EMSCRIPTEN_KEEPALIVE void psohonba_error_closed() {
  if (host::web::WebHost* h = host::web::WebHost::instance(); h && h->app()) h->app()->errorBoxClosed();
}

// Page: call('scale', ratio, touch, width, height, fitWidth, fitHeight).
// The page's scale, by the hosts' one rule (host::pageScale): device pixels
// per game pixel for a page of width x height CSS pixels at `ratio` device
// pixels per CSS pixel; on a touch screen (touch 1) the game's pixels are
// enlarged to fit a window of fitWidth x fitHeight game pixels (0: none).
// A whole number is k whole device pixels per game pixel; any other, f.
EMSCRIPTEN_KEEPALIVE double psohonba_scale(double ratio, int touch, int width, int height, int fitWidth,
                                           int fitHeight) {
  return host::pageScale(ratio, touch != 0, width, height, fitWidth, fitHeight);
}

// Page: call('advance_to', ms). Virtual clock only: the time in milliseconds
// from the start.
EMSCRIPTEN_KEEPALIVE void psohonba_advance_to(double ms) {
  if (host::web::WebHost* h = host::web::WebHost::instance())
    h->advanceTo(static_cast<std::int64_t>(std::llround(ms * 1000.0)));
}

// Page: call('set_timer_capacity', capacity). Tests: how many timers the
// program may run from now on.
EMSCRIPTEN_KEEPALIVE void psohonba_set_timer_capacity(int capacity) {
  if (host::web::WebHost* h = host::web::WebHost::instance(); h && h->app()) h->app()->timers().setCapacity(capacity);
}

// Page: call('window_place', id). Tests: where the program believes window
// `id` stands (its outer corner, as left * 65536 + top), to compare with
// where the page shows it.
EMSCRIPTEN_KEEPALIVE int psohonba_window_place(int id) {
  host::web::WebHost* h = host::web::WebHost::instance();
  const ui::Form* f = h ? h->form(id) : nullptr;
  return f ? f->Left * 65536 + f->Top : -1;
}

// Page: call('running_timers'). Tests: how many timers run.
EMSCRIPTEN_KEEPALIVE int psohonba_running_timers() {
  host::web::WebHost* h = host::web::WebHost::instance();
  return h && h->app() ? h->app()->timers().running() : -1;
}

}  // extern "C"
