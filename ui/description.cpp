#include "ui/description.h"

#include <algorithm>

#include "ui/form.h"

namespace ui {

namespace {

struct Describer {
  const Form& form;
  std::vector<Control*> order = form.stackingOrder();

  bool item(const Control& c, Item& out) const {
    if (!c.showing() || !c.describe(out)) return false;
    out.id = static_cast<int>(std::find(order.begin(), order.end(), &c) - order.begin());
    out.place = c.formRect();
    out.focused = form.focused() == &c;
    return true;
  }

  // The texts, pictures and groups of a container, in stacking order.
  void texts(const Container& container, std::vector<Item>& out) const {
    for (Control* c : container.controls()) {
      if (c->isWindowed()) continue;
      Item it;
      if (!item(*c, it)) continue;
      if (const Container* inner = c->asContainer()) texts(*inner, it.items);
      out.push_back(std::move(it));
    }
  }
};

}  // namespace

Description describe(const Form& form) {
  Describer d{form};
  Description out;
  out.caption = form.Caption;
  d.texts(form, out.items);
  // The push buttons, wherever they lie, in tab order (equal ones in
  // stacking order), as the keyboard meets them.
  std::vector<Control*> buttons;
  for (Control* c : d.order)
    if (c->isWindowed()) buttons.push_back(c);
  std::stable_sort(buttons.begin(), buttons.end(),
                   [](const Control* a, const Control* b) { return a->tabOrder() < b->tabOrder(); });
  for (const Control* c : buttons)
    if (Item it; d.item(*c, it)) out.items.push_back(std::move(it));
  return out;
}

}  // namespace ui
