// What a shown window shows, in words: its caption and, for each element
// that can be seen, its kind, its text, whether it takes input, its place,
// whether it has the keyboard focus and whether its text is a status text
// (one that changes as the program runs and is worth telling as it
// changes). A host hands it to whatever reads the screen to the player (the
// page's accessible mirror; a desktop's accessibility bridge); the layer
// tells the host each time a window's description changes
// (Host::describe), and only then.
#pragma once

#include <string>
#include <vector>

#include "ui/geometry.h"

namespace ui {

class Form;

enum class ItemKind { Button, Label, Picture, Group };

struct Item {
  // The element's number on its window, the same for the window's life:
  // its place in the stacking order (Form::stackingOrder). A host names the
  // element by it when it asks for the focus or a press (Application::
  // focusRequest, Application::invoke).
  int id = 0;
  ItemKind kind = ItemKind::Label;
  // A button's or a label's caption, a group's caption, a picture's name.
  std::string text;
  bool enabled = true;
  // The box in the window's client area, scroll offset included.
  Rect place;
  bool focused = false;
  bool status = false;
  // A group's elements.
  std::vector<Item> items;
  friend bool operator==(const Item&, const Item&) = default;
};

// The elements come as a reader meets them: the texts and pictures in
// stacking order (a group with its own), then the push buttons in tab
// order. A picture without a name is decoration and is not described (the
// board's runners, markers and tally icons: they change with every tick and
// say nothing in words).
struct Description {
  std::string caption;
  std::vector<Item> items;
  friend bool operator==(const Description&, const Description&) = default;
};

Description describe(const Form& form);

}  // namespace ui
