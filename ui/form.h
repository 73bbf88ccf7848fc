// Form (TForm): a top-level window with its settings (caption, outer
// position, client size, colour, font, title-bar buttons, automatic scroll
// bars), its elements, and the one place where presses are hit-tested, the
// mouse is captured, the pointer shape is chosen, keyboard focus moves and the
// client area is painted into the window's pixel buffer.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/controls.h"
#include "ui/painter.h"

namespace ui {

enum BorderIcon : unsigned { biSystemMenu = 1, biMinimize = 2, biMaximize = 4 };
enum class WindowState { Normal, Minimized, Maximized };
enum class Key { Tab, Left, Right, Up, Down, Space, Enter, Other };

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

  // Sets the client size from an outer size, frame and title bar included.
  void SetOuterSize(int width, int height);
  int Width() const;   // outer
  int Height() const;  // outer
  void Show() { Visible = true; }
  // Closing the main window ends the program; closing another hides it.
  void Close();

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

  // Mouse input, routed by the application.
  void pressAt(int x, int y, bool doubleClick);
  void moveTo(int x, int y);
  void releaseAt(int x, int y);
  Control* captured() const { return captured_; }
  void releaseCapture();

  // Keyboard focus among the push buttons, in tab order.
  Control* focused() const { return focused_; }
  void setFocus(Control* c);
  void focusFirst();
  void moveFocus(bool forward);
  void keyDown(Key key, bool shift);
  void keyUp(Key key);
  void activated();
  void activeChanged();

  // Reports from the window system.
  void hostMoved(int outerLeft, int outerTop);
  void hostResized(int clientWidth, int clientHeight);
  void hostStateChanged(WindowState s) { State = s; }

  // Automatic scrolling.
  Point scrollPos() const { return scroll_; }
  void scrollTo(int x, int y);
  Point contentExtent() const;
  Rect viewRect() const;        // the client area less the scroll bars
  Rect hScrollBarRect() const;  // empty when not shown
  Rect vScrollBarRect() const;
  static constexpr int kScrollBarSize = 16;
  static constexpr int kScrollLine = 8;

 private:
  void setCaption(const std::string& s);
  void setLeft(const int& v);
  void setTop(const int& v);
  void setClientWidth(const int& v);
  void setClientHeight(const int& v);
  void setColor(const ui::Color& c);
  void setVisible(const bool& v);
  void resizeBuffer();
  void layoutScrollBars(bool& h, bool& v) const;
  void paintScrollBar(Painter& p, const Rect& bar, bool horizontal) const;
  bool scrollBarPress(int x, int y);
  void collect(const Container& c, std::vector<Control*>& out) const;

  Application& app_;
  std::vector<std::unique_ptr<Timer>> timers_;
  PixelBuffer buffer_;
  Region dirty_;
  Control* captured_ = nullptr;
  bool captureDouble_ = false;
  Control* focused_ = nullptr;
  Point scroll_;
  // Dragging a scroll bar's thumb: which bar, and the grab offset.
  int dragBar_ = 0;  // 0 none, 1 horizontal, 2 vertical
  int dragGrab_ = 0;
};

}  // namespace ui
