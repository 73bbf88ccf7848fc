/*
 * Gives the window elements their behaviour: where they lie, when they repaint, how they draw and
 * how the mouse and keys become clicks. Assigning a property runs its setter, which normally
 * returns on an equal value, stores a new one in value_ and marks the box for repainting if the
 * element shows. Boxes are relative to the container, and formRect turns them into client
 * coordinates. Presses, releases and keys arrive through virtual methods, from which a button
 * works out its pressed look and its clicks.
 */
#include "ui/controls.h"

#include <algorithm>

#include "ui/application.h"
#include "ui/form.h"
#include "ui/painter.h"

namespace ui {

// --- Control ----------------------------------------------------------------

Control::Control(Container* parent)
    : Left(this, &Control::setLeft, 0),
      Top(this, &Control::setTop, 0),
      Width(this, &Control::setWidth, 0),
      Height(this, &Control::setHeight, 0),
      Visible(this, &Control::setVisible, true),
      parent_(parent) {
  // The container owns the element from here on through a unique_ptr, so an element must be
  // created with new and not be deleted by its creator.
  parent_->owned_.emplace_back(this);
  parent_->order_.push_back(this);
}

Control::~Control() = default;

Form* Control::form() const { return parent_->containerForm(); }

// With Left 10, a container origin of 100 and the window scrolled by 30, x is 10 + 100 - 30 = 80.
Rect Control::formRect() const {
  const Point o = parent_->containerOrigin();
  const Point s = form()->scrollPos();
  return boundsRect().translated(o.x - s.x, o.y - s.y);
}

bool Control::showing() const { return Visible && parent_->containerShowing(); }

// A group box answers containerClip with its own clipRect, so the cut works its way up through
// every enclosing group to the window.
Rect Control::clipRect() const { return formRect().intersect(parent_->containerClip()); }

void Control::invalidate() const {
  Form* f = form();
  if (f->Visible) f->invalidate(formRect());
}

// The old box has to be marked before the values change and the new one after. For a label,
// boundsChanged leads back here through adjustSize; the equality test at the top ends that loop
// once the box fits the text.
void Control::changeBounds(const Rect& r) {
  if (r == boundsRect()) return;
  if (showing()) invalidate();
  Left.value_ = r.x;
  Top.value_ = r.y;
  Width.value_ = r.w;
  Height.value_ = r.h;
  if (showing()) invalidate();
  boundsChanged();
}

void Control::SetBounds(int left, int top, int width, int height) { changeBounds({left, top, width, height}); }

void Control::released(bool inside) {
  if (inside && OnClick) OnClick(this);
}

void Control::setVisible(const bool& v) {
  if (v == Visible) return;
  if (!v) {
    Form* f = form();
    // A hidden element keeps the mouse until the release, but loses the
    // keyboard focus.
    if (f->focused() == this) f->setFocus(nullptr);
  }
  Visible.value_ = v;
  // Asks the parent rather than showing(), which is already false for an element just hidden,
  // though its place must still be painted over.
  if (parent_->containerShowing()) invalidate();
}

// --- Container --------------------------------------------------------------

Container::~Container() {
  // Elements go in reverse order of creation.
  while (!owned_.empty()) owned_.pop_back();
}

// --- Image ------------------------------------------------------------------

Image::Image(Container* parent)
    : Control(parent), Picture(this, &Image::setPicture, nullptr), Transparent(this, &Image::setTransparent, false) {}

// Compares addresses, not pixels, and keeps only the pointer, so the bitmap must live as long as
// it is set here.
void Image::setPicture(const Bitmap* const& b) {
  if (b == Picture.get()) return;
  Picture.value_ = b;
  if (showing()) invalidate();
}

void Image::setTransparent(const bool& t) {
  if (t == Transparent) return;
  Transparent.value_ = t;
  if (showing()) invalidate();
}

void Image::paint(Painter& p) const {
  if (Picture.get()) p.drawBitmap(*Picture.get(), Left, Top, Transparent);
}

bool Image::describe(Item& out) const {
  if (AccessibleName.empty()) return false;
  out.kind = ItemKind::Picture;
  out.text = AccessibleName;
  return true;
}

void Image::released(bool inside) {
  // The flag is set anew by each press, so it needs no reset here.
  if (!secondPress_) Control::released(inside);
}

// --- Label ------------------------------------------------------------------

Label::Label(Container* parent)
    : Control(parent),
      Caption(this, &Label::setCaption, std::string()),
      Color(this, &Label::setColor, parent->containerColor()),
      Font(this, &Label::setFont, parent->containerFont()),
      Transparent(this, &Label::setTransparent, false) {
  adjustSize();
}

// The container is asked at each call while ParentColor holds, so a later change of its colour is
// picked up at the next paint.
ui::Color Label::backgroundColor() const { return ParentColor ? parent()->containerColor() : Color.get(); }

const ui::Font& Label::effectiveFont() const { return ParentFont ? parent()->containerFont() : Font.get(); }

// Also runs after any change of the box, so with AutoSize on, setting Width to 200 on a text 50
// wide ends at 50 again.
void Label::adjustSize() {
  if (!AutoSize) return;
  const Point e = effectiveFont().labelExtent(Caption.get());
  changeBounds({Left, Top, e.x, e.y});
}

void Label::setCaption(const std::string& s) {
  if (s == Caption.get()) return;
  if (showing()) invalidate();
  Caption.value_ = s;
  adjustSize();
  // Needed even after adjustSize, since changeBounds marks nothing when the new text has the same
  // extent as the old or AutoSize is off.
  if (showing()) invalidate();
}

void Label::setColor(const ui::Color& c) {
  // An equal colour is skipped only once ParentColor has ended; before that, even assigning the
  // same value must go on, to stop following the container. setFont keeps the same rule.
  if (!ParentColor && c == Color.get()) return;
  ParentColor = false;
  Color.value_ = c;
  if (showing()) invalidate();
}

void Label::setFont(const ui::Font& f) {
  if (!ParentFont && f == Font.get()) return;
  ParentFont = false;
  if (showing()) invalidate();
  Font.value_ = f;
  adjustSize();
  if (showing()) invalidate();
}

void Label::setTransparent(const bool& t) {
  if (t == Transparent) return;
  Transparent.value_ = t;
  if (showing()) invalidate();
}

bool Label::describe(Item& out) const {
  out.kind = ItemKind::Label;
  out.text = Caption;
  out.status = StatusText;
  return true;
}

void Label::paint(Painter& p) const {
  if (!Transparent) p.fillRect(boundsRect(), backgroundColor());
  const ui::Font& f = effectiveFont();
  p.drawText(f, Left, Top, Caption.get(), f.color());
}

// --- Button -----------------------------------------------------------------

Button::Button(Container* parent) : Control(parent), Caption(this, &Button::setCaption, std::string()) {
  Cursor = Pointer::Hand;
}

void Button::setCaption(const std::string& s) {
  if (s == Caption.get()) return;
  Caption.value_ = s;
  if (showing()) invalidate();
}

// Repaints only when the look changes: dragging a held button's pointer off it does so, but not
// while Space is down too, as keyDown_ keeps it looking pressed.
void Button::setState(bool down, bool mouseInside, bool keyDown) {
  const bool before = pressedLook();
  down_ = down;
  mouseInside_ = mouseInside;
  keyDown_ = keyDown;
  if (before != pressedLook() && showing()) invalidate();
}

void Button::click() {
  if (OnClick) OnClick(this);
}

void Button::pressed(bool) {
  form()->setFocus(this);
  setState(true, true, keyDown_);
}

void Button::released(bool inside) {
  // Read before setState clears down_. The state is settled before the handler runs, so the
  // handler finds the button up; after captureLost, down_ is false and a release clicks nothing.
  const bool clicked = down_ && inside;
  setState(false, false, keyDown_);
  if (clicked) click();
}

void Button::keyDown(Key key) {
  if (key == Key::Enter) click();
  // Space only arms the button, and repeats of the key leave the state unchanged; the click waits
  // for keyUp.
  if (key == Key::Space) setState(true, mouseInside_, true);
}

void Button::keyUp(Key key) {
  if (key != Key::Space) return;
  // A Space that went down while another element had the focus leaves keyDown_ false here, so its
  // release does not click.
  const bool clicked = keyDown_;
  setState(false, mouseInside_, false);
  if (clicked) click();
}

bool Button::describe(Item& out) const {
  out.kind = ItemKind::Button;
  out.text = Caption;
  return true;
}

void Button::paint(Painter& p) const {
  const Rect r = boundsRect();
  const Form* f = form();
  // The focus marks need the window to be the active one too, so a button in an inactive window
  // keeps the focus but is drawn without them.
  const bool focus = f->focused() == this && f->app().activeForm() == f;
  p.fillRect(r, clBtnFace);
  Rect face = r;
  if (focus) {
    // The focused button carries a dark outer frame.
    p.hline(r.x, r.right() - 1, r.y, clBtnDkShadow);
    p.hline(r.x, r.right() - 1, r.bottom() - 1, clBtnDkShadow);
    p.vline(r.x, r.y, r.bottom() - 1, clBtnDkShadow);
    p.vline(r.right() - 1, r.y, r.bottom() - 1, clBtnDkShadow);
    // The face shrinks by one pixel on each side so that the bevel is drawn inside the dark frame,
    // not over it.
    face = {r.x + 1, r.y + 1, r.w - 2, r.h - 2};
  }
  const int l = face.x, t = face.y, rr = face.right() - 1, b = face.bottom() - 1;
  int shift = 0;
  if (pressedLook()) {
    p.hline(l, rr, t, clBtnShadow);
    p.vline(l, t, b, clBtnShadow);
    p.hline(l, rr, b, clBtnShadow);
    p.vline(rr, t, b, clBtnShadow);
    shift = 1;
  } else {
    // Light on the top and left against dark on the bottom and right makes the button look raised.
    // The dark lines come later and take the shared corners.
    p.hline(l, rr - 1, t, clBtnHighlight);
    p.vline(l, t, b - 1, clBtnHighlight);
    p.hline(l, rr, b, clBtnDkShadow);
    p.vline(rr, t, b, clBtnDkShadow);
    p.hline(l + 1, rr - 1, b - 1, clBtnShadow);
    p.vline(rr - 1, t + 1, b - 1, clBtnShadow);
  }
  const ui::Font& font = parent()->containerFont();
  const int tw = font.textWidth(Caption.get());
  // Centres the caption in the whole box, not the face, so gaining the focus does not move it. A
  // text 30 wide in a button 75 wide at x 10 starts at 10 + 22 = 32, or 33 when pressed.
  const int tx = r.x + (r.w - tw) / 2 + shift, ty = r.y + (r.h - font.lineHeight()) / 2 + shift;
  Painter inner = p.sub(0, 0, {face.x + 1, face.y + 1, face.w - 2, face.h - 2});
  inner.drawText(font, tx, ty, Caption.get(), clBtnText);
  if (focus) p.focusRect({r.x + 4, r.y + 4, r.w - 8, r.h - 8});
}

// --- GroupBox ---------------------------------------------------------------

GroupBox::GroupBox(Container* parent)
    : Control(parent),
      Container(),
      Caption(this, &GroupBox::setCaption, std::string()),
      Color(this, &GroupBox::setColor, parent->containerColor()),
      Font(parent->containerFont()) {}

const ui::Font& GroupBox::containerFont() const { return ParentFont ? parent()->containerFont() : Font; }

// Adds up positions through nested groups: a group at Left 20 in a container with origin 100 gives
// 120. Scrolling is left out, because formRect subtracts it once at the end.
Point GroupBox::containerOrigin() const {
  const Point o = parent()->containerOrigin();
  return {o.x + Left, o.y + Top};
}

void GroupBox::setCaption(const std::string& s) {
  if (s == Caption.get()) return;
  Caption.value_ = s;
  if (showing()) invalidate();
}

void GroupBox::setColor(const ui::Color& c) {
  if (c == Color.get()) return;
  Color.value_ = c;
  // Marking the whole box also brings labels inside it that follow ParentColor to the new colour.
  if (showing()) invalidate();
}

bool GroupBox::describe(Item& out) const {
  out.kind = ItemKind::Group;
  out.text = Caption;
  return true;
}

void GroupBox::paint(Painter& p) const {
  const Rect r = boundsRect();
  p.fillRect(r, Color);
  const ui::Font& font = containerFont();
  // The etched frame: a shadow line with a highlight line one pixel below
  // and to the right, its top edge at half the caption's line height.
  const int top = r.y + font.lineHeight() / 2;
  const int l = r.x, rr = r.right() - 1, b = r.bottom() - 1;
  p.hline(l, rr - 1, top, clBtnShadow);
  p.vline(l, top, b - 1, clBtnShadow);
  p.hline(l, rr - 1, b - 1, clBtnShadow);
  p.vline(rr - 1, top, b - 1, clBtnShadow);
  p.hline(l + 1, rr - 2, top + 1, clBtnHighlight);
  p.vline(l + 1, top + 1, b - 2, clBtnHighlight);
  p.hline(l, rr, b, clBtnHighlight);
  p.vline(rr, top, b, clBtnHighlight);
  if (!Caption.get().empty()) {
    const int tw = font.textWidth(Caption.get());
    // Wipes the frame's top edge behind the caption, so it must come after the frame lines and
    // before the text.
    p.fillRect({r.x + 8, r.y, tw, font.lineHeight()}, Color);
    p.drawText(font, r.x + 8, r.y, Caption.get(), font.color());
  }
}

}  // namespace ui
