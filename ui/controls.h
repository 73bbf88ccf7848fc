// The elements of a window: the Control base (place, size, visibility,
// pointer shape, click handler, repainting on change), the Container that
// elements lie on (a window or a group box), and the element kinds: picture
// (TImage), text label (TLabel), push button (TButton) and group box
// (TGroupBox); the invisible timer (TTimer) is in ui/timers.h. Each kind keeps
// its own mouse and key rules; the form only decides which element gets the
// mouse or the keys.
//
// Naming: the layer has two faces. What the game uses is in capitalised
// words (Caption, Visible, Left, OnClick, Enabled, SetBounds, CreateForm):
// the names that the game's windows (TForm1 to TForm6, game/Unit*.cpp) and
// their handlers are written in, each a property of an element that a
// handler sets or reads as a plain value while the layer repaints what
// changed, so that a handler reads as the game's rule it carries out rather
// than as calls to a window system. The layer's own machinery, which the
// game never touches, is camelCase, so a name tells at a glance which face
// it belongs to.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/bitmap.h"
#include "ui/description.h"
#include "ui/font.h"
#include "ui/geometry.h"
#include "ui/object.h"
#include "ui/property.h"
#include "ui/timers.h"

namespace ui {

class Application;
class Container;
class Form;
class Painter;

// A host may pass a Key's number over a wire of its own (the web page takes
// them from the program at start-up), so Other stays the last.
enum class Pointer { Default, Arrow, Cross, Hand };
enum class Key { Tab, Left, Right, Up, Down, Space, Enter, Other };

class Control : public Object {
 public:
  explicit Control(Container* parent);
  ~Control() override;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  Property<int, Control> Left, Top, Width, Height;
  Property<bool, Control> Visible;
  Pointer Cursor = Pointer::Default;
  NotifyEvent OnClick;

  void SetBounds(int left, int top, int width, int height);
  Rect boundsRect() const { return {Left, Top, Width, Height}; }
  Container* parent() const { return parent_; }
  Form* form() const;
  // Box in the form's client coordinates, scroll offset included.
  Rect formRect() const;
  // Shown, and every container it lies on shown too.
  bool showing() const;
  // The part of the box that can be seen: cut by the group boxes it lies on
  // and by the window's view, in client coordinates.
  Rect clipRect() const;

  virtual void paint(Painter& p) const = 0;
  // A windowed control (a push button) is a window of its own inside the
  // form: it lies above every other element, whatever the creation order,
  // and a press on it never pairs with a press elsewhere into a double click.
  virtual bool isWindowed() const { return false; }
  virtual bool isTabStop() const { return false; }
  virtual int tabOrder() const { return 0; }
  virtual Container* asContainer() { return nullptr; }

  // The mouse, once the form has given this element a press: it keeps the
  // mouse until the release. `inside` says whether the pointer lies inside
  // the element's box as it stands at that moment.
  virtual void pressed(bool /*secondOfDoubleClick*/) {}
  virtual void draggedCaptured(bool /*inside*/) {}
  // By default a release inside the box is a click.
  virtual void released(bool inside);
  // The press ends without a release (the window was hidden meanwhile).
  virtual void captureLost() {}
  // Keys that the form does not take for moving the focus go to the
  // focused element.
  virtual void keyDown(Key /*key*/) {}
  virtual void keyUp(Key /*key*/) {}
  virtual void focusChanged() {}
  // What a reader of the screen is told of the element: its kind and text
  // (Item::kind, Item::text, Item::status); false for an element that says
  // nothing in words. The form fills in the rest (ui/description.h).
  virtual bool describe(Item& /*out*/) const { return false; }
  // The element's action as assistive technology asks for it (a screen
  // reader's press, with no pointer): a push button clicks; the rest offer
  // no action.
  virtual void invoke() {}

 protected:
  // Marks the element's whole box to be painted again.
  void invalidate() const;
  // Changes the box, marking the old and the new place for repainting.
  void changeBounds(const Rect& r);
  // Called after the box changed (labels size themselves again).
  virtual void boundsChanged() {}

 private:
  void setLeft(const int& v) { changeBounds({v, Top, Width, Height}); }
  void setTop(const int& v) { changeBounds({Left, v, Width, Height}); }
  void setWidth(const int& v) { changeBounds({Left, Top, v, Height}); }
  void setHeight(const int& v) { changeBounds({Left, Top, Width, v}); }
  void setVisible(const bool& v);

  Container* parent_;
};

// What elements lie on: the window itself or a group box. Owns its
// elements, in creation order, which is their stacking order.
class Container {
 public:
  virtual ~Container();
  const std::vector<Control*>& controls() const { return order_; }
  virtual Color containerColor() const = 0;
  virtual const Font& containerFont() const = 0;
  virtual Form* containerForm() = 0;
  // Where the container's (0, 0) lies in the form's client coordinates.
  virtual Point containerOrigin() const = 0;
  virtual bool containerShowing() const = 0;
  // What of the container's area can be seen, in client coordinates.
  virtual Rect containerClip() const = 0;

 private:
  friend class Control;
  std::vector<std::unique_ptr<Control>> owned_;
  std::vector<Control*> order_;
};

class Image : public Control {
 public:
  explicit Image(Container* parent);
  Property<const Bitmap*, Image> Picture;
  Property<bool, Image> Transparent;
  // The picture's name for a reader of the screen; a picture without one is
  // decoration.
  std::string AccessibleName;
  void paint(Painter& p) const override;
  bool describe(Item& out) const override;
  // The second press of a double click runs no click handler of a picture.
  void pressed(bool secondOfDoubleClick) override { secondPress_ = secondOfDoubleClick; }
  void released(bool inside) override;

 private:
  void setPicture(const Bitmap* const& b);
  void setTransparent(const bool& t);
  bool secondPress_ = false;
};

class Label : public Control {
 public:
  explicit Label(Container* parent);
  Property<std::string, Label> Caption;
  Property<ui::Color, Label> Color;  // setting it ends ParentColor
  Property<ui::Font, Label> Font;    // setting it ends ParentFont
  Property<bool, Label> Transparent;
  bool ParentColor = true;
  bool ParentFont = true;
  bool AutoSize = true;
  // A status text: one that tells how things stand as they change (a
  // reader of the screen says each new text of it as it comes).
  bool StatusText = false;

  ui::Color backgroundColor() const;
  const ui::Font& effectiveFont() const;
  void paint(Painter& p) const override;
  bool describe(Item& out) const override;
  // Sets the box to the text's extent, keeping left and top.
  void adjustSize();

 protected:
  void boundsChanged() override { adjustSize(); }

 private:
  void setCaption(const std::string& s);
  void setColor(const ui::Color& c);
  void setFont(const ui::Font& f);
  void setTransparent(const bool& t);
};

class Button : public Control {
 public:
  explicit Button(Container* parent);
  Property<std::string, Button> Caption;
  int TabOrder = 0;
  bool TabStop = true;

  void paint(Painter& p) const override;
  bool isWindowed() const override { return true; }
  bool isTabStop() const override { return TabStop && Visible; }
  int tabOrder() const override { return TabOrder; }
  bool pressedLook() const { return down_ && (mouseInside_ || keyDown_); }

  // A classic push button: it looks pressed while the mouse holds it and
  // the pointer is over it, and clicks when released over it; the focused
  // one clicks on Space (when the key comes up) and on Enter (at once).
  void pressed(bool secondOfDoubleClick) override;
  void draggedCaptured(bool inside) override { setState(down_, inside, keyDown_); }
  void released(bool inside) override;
  void captureLost() override { setState(false, false, keyDown_); }
  void keyDown(Key key) override;
  void keyUp(Key key) override;
  void focusChanged() override { invalidate(); }
  bool describe(Item& out) const override;
  void invoke() override { click(); }

 private:
  void setCaption(const std::string& s);
  void setState(bool down, bool mouseInside, bool keyDown);
  void click();
  bool down_ = false, mouseInside_ = false, keyDown_ = false;
};

class GroupBox : public Control, public Container {
 public:
  explicit GroupBox(Container* parent);
  Property<std::string, GroupBox> Caption;
  Property<ui::Color, GroupBox> Color;
  ui::Font Font;
  bool ParentFont = true;

  void paint(Painter& p) const override;
  bool describe(Item& out) const override;
  Container* asContainer() override { return this; }
  ui::Color containerColor() const override { return Color; }
  const ui::Font& containerFont() const override;
  Form* containerForm() override { return form(); }
  Point containerOrigin() const override;
  bool containerShowing() const override { return showing(); }
  Rect containerClip() const override { return clipRect(); }

 private:
  void setCaption(const std::string& s);
  void setColor(const ui::Color& c);
};

}  // namespace ui
