// Form (TForm): a top-level window with its settings (caption, outer
// position, client or outer size, colour, font, title-bar buttons, automatic
// scroll bars), its elements, and the one place where presses are
// hit-tested, the mouse is captured, keyboard focus moves and the elements
// are painted, in stacking order, into the window's pixel buffer.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/controls.h"
#include "ui/description.h"
#include "ui/host.h"
#include "ui/painter.h"
#include "ui/scrollbars.h"

namespace ui {

enum BorderIcon : unsigned { biSystemMenu = 1, biMinimize = 2, biMaximize = 4 };
// A host may pass a state's number over a wire of its own (the web page takes
// them from the program at start-up), so Maximized stays the last.
enum class WindowState { Normal, Minimized, Maximized };

class Form : public Object, public Container {
 public:
  explicit Form(Application& app);
  ~Form() override;
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  Application& app() const { return app_; }
  // Takes ownership of a timer created on this window.
  void adoptTimer(Timer* t) { timers_.emplace_back(t); }

  Property<std::string, Form> Caption;
  Property<int, Form> Left, Top;  // screen position of the outer top-left corner
  Property<int, Form> ClientWidth, ClientHeight;
  Property<ui::Color, Form> Color;
  Property<bool, Form> Visible;
  ui::Font Font;
  unsigned BorderIcons = biSystemMenu | biMinimize | biMaximize;
  bool Sizeable = true;
  // With automatic scrolling on, scroll bars appear when the client area is
  // smaller than the extent of the elements.
  bool AutoScroll = false;
  WindowState State = WindowState::Normal;

  // Gives the window's size as its outer size, frame and title bar included.
  // The form keeps that outer size when the window system's real frame turns
  // out to differ from the one assumed here: its client size follows.
  void SetOuterSize(int width, int height);
  int Width() const;   // outer
  int Height() const;  // outer
  // Closing the main window ends the program; closing another hides it.
  void Close();

  // The frame and title bar around the client area: as the window system
  // reported it, or, until it has, as the host expects it to be.
  FrameExtents frame() const;
  // The title-bar boxes and border that BorderIcons and Sizeable ask for.
  Decoration decoration() const;
  // The window's bounds in its normal state: the outer corner (Left, Top)
  // and the client size it has when neither maximised nor minimised. A
  // maximised window's client area is the window system's; its normal
  // bounds stay apart, are what restoring gives back, and are what a window
  // hidden in any state is shown with again.
  Rect normalBounds() const { return {Left, Top, normalWidth_, normalHeight_}; }

  // Container
  ui::Color containerColor() const override { return Color; }
  const ui::Font& containerFont() const override { return Font; }
  Form* containerForm() override { return this; }
  Point containerOrigin() const override { return {}; }
  bool containerShowing() const override { return true; }
  Rect containerClip() const override { return viewRect(); }

  // Painting. Changes mark parts of the client area; paintDirty() repaints
  // them into the buffer and returns them for presenting.
  const PixelBuffer& buffer() const { return buffer_; }
  void invalidate(const Rect& r);
  void invalidateAll();
  bool needsPaint() const { return !dirty_.empty(); }
  std::vector<Rect> paintDirty();
  // Paints one rectangle of the client area (used by paintDirty and by
  // benchmarks of a full repaint).
  void paintRect(const Rect& r);

  // Hit testing: the element a press at client pixel (x, y) reaches, or
  // nullptr for the bare window (or a scroll bar).
  Control* controlAt(int x, int y) const;
  Pointer pointerAt(int x, int y) const;
  // Every element in stacking order, group boxes followed by their elements.
  std::vector<Control*> stackingOrder() const;
  // The element of that number in the stacking order (Item::id), or nullptr.
  Control* element(int id) const;

  // Mouse input, routed by the application.
  void pressAt(int x, int y, bool doubleClick);
  void moveTo(int x, int y);
  void releaseAt(int x, int y);
  void releaseCapture();

  // Keyboard focus among the push buttons, in tab order.
  Control* focused() const { return focused_; }
  void setFocus(Control* c);
  void focusFirst();
  void moveFocus(bool forward);
  void keyDown(Key key, bool shift);
  void keyUp(Key key);

  // Automatic scrolling.
  Point scrollPos() const { return scroll_; }
  void scrollTo(int x, int y);
  Point contentExtent() const;
  Rect viewRect() const { return scrollBars_.view(); }  // the client area less the scroll bars
  Rect hScrollBarRect() const { return scrollBars_.rect(ScrollBars::Bar::Horizontal); }  // empty when not shown
  Rect vScrollBarRect() const { return scrollBars_.rect(ScrollBars::Bar::Vertical); }

 private:
  // What the window system reports reaches the form through the
  // application, the host's one door into the layer.
  friend class Application;
  void activationGained();
  void activationLost();
  void hostMoved(int outerLeft, int outerTop);
  void hostResized(int clientWidth, int clientHeight);
  void hostFrame(const FrameExtents& frame);

  void setCaption(const std::string& s);
  void setLeft(const int& v);
  void setTop(const int& v);
  void setClientWidth(const int& v);
  void setClientHeight(const int& v);
  void setClientSize(int width, int height);
  void setColor(const ui::Color& c);
  void setVisible(const bool& v);
  void resizeBuffer();
  // Tells the host of a change, as a call of the layer.
  void hostBoundsOrCaption(void (Host::*change)(Form&));
  void collect(const Container& c, std::vector<Control*>& out) const;
  // The description last told to the host (Application::flushNow).
  std::optional<Description> described_;

  Application& app_;
  std::vector<std::unique_ptr<Timer>> timers_;
  PixelBuffer buffer_;
  Region dirty_;
  Control* captured_ = nullptr;
  Control* focused_ = nullptr;
  Point scroll_;
  ScrollBars scrollBars_{*this};
  std::optional<FrameExtents> frame_;
  std::optional<FrameExtents> normalFrame_;  // the last frame reported in the normal state
  int normalWidth_ = 0, normalHeight_ = 0;
  bool keepsOuterSize_ = false;
};

}  // namespace ui
