// The web page's window system: every form in a window that the page draws
// on its backdrop (hosts/web/desktop.js), its client area a canvas. Painting hands
// the changed rectangles of a form's pixels to the page; the page's pointer,
// key and window events come back through the exported entry points in
// web_host.cpp; the page's monotonic clock (performance.now()) is passed in,
// and one timeout is armed for the next due tick. Each window's description
// goes to the page, which mirrors it in elements that assistive technology
// reads (its focus, presses and keys come back by the elements' numbers).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "ui/host.h"

namespace ui {
class Application;
}

namespace host::web {

class WebHost : public ui::Host {
 public:
  // On a virtual clock the time moves only when the page says so (tests).
  explicit WebHost(bool virtualClock);
  ~WebHost() override;
  WebHost(const WebHost&) = delete;
  WebHost& operator=(const WebHost&) = delete;

  // The one host of the page, for the entry points.
  static WebHost* instance() { return instance_; }

  // The page's clock in microseconds (or the virtual one).
  std::int64_t now() const;
  // Called once the main window has closed, after the last pass.
  void onTerminated(std::function<void()> f) { onTerminated_ = std::move(f); }
  // Drops every window of the page (the program that owned them is gone).
  void removeWindows();
  // On a touch screen the page enlarges the game's pixels so that this
  // window, with the page's frame, fills the screen.
  void fitScreenTo(const ui::Form& form);

  void showWindow(ui::Form& form) override;
  void hideWindow(ui::Form& form) override;
  void captionChanged(ui::Form& form) override;
  void boundsChanged(ui::Form& form) override;
  void present(ui::Form& form, const std::vector<ui::Rect>& rects) override;
  void describe(ui::Form& form, const ui::Description& description) override;
  void setPointer(ui::Pointer shape) override;
  void activated(ui::Form* form) override;
  ui::FrameExtents defaultFrame(const ui::Form&) const override { return ui::kClassicFrame; }
  bool reportError(const std::string& message) override;
  void runLoop(ui::Application& app) override;

  // --- What the entry points call ---
  // An event from the page for window `id` (or none): the ticks due come
  // first, then the event, then the end of the pass.
  void event(int id, const std::function<void(ui::Application&, ui::Form*)>& deliver);
  // The armed timeout fired.
  void wake();
  // Virtual clock: moves the time to `us`, every tick at its due time.
  void advanceTo(std::int64_t us);
  ui::Application* app() const { return app_; }
  // The form shown in window `id`, or none.
  ui::Form* form(int id) {
    Win* w = find(id);
    return w ? w->form : nullptr;
  }

 private:
  struct Win {
    ui::Form* form;
    int id;
  };
  Win* find(const ui::Form& form);
  Win* find(int id);
  void endPass();
  void arm(std::optional<std::int64_t> due);
  static void timeoutFired(void* self);

  static WebHost* instance_;
  bool virtualClock_;
  std::int64_t virtualNow_ = 0;
  ui::Application* app_ = nullptr;
  std::vector<Win> windows_;
  int nextId_ = 1;
  bool iconSent_ = false;
  long timeout_ = 0;  // the armed timeout, 0 for none
  std::optional<std::int64_t> armedFor_;
  std::vector<std::uint32_t> scratch_;  // rectangles and their pixels, for the page
  std::function<void()> onTerminated_;
};

}  // namespace host::web
