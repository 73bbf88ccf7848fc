/*
 * Translates between the running game's forms and the reference model's terms. Board state flows
 * out of the game as a snapshot, label sizes flow into the model, and windows and focused buttons
 * are mapped to the model's enums by comparing pointers. Everything goes through the global form
 * pointers, so the forms must exist before a call.
 */
#include "model_bridge.h"

#include "game/Unit1.h"
#include "game/Unit2.h"
#include "game/Unit6.h"

namespace model_bridge {

model::Snapshot gameSnapshot() {
  const TForm2& f = *Form2;
  model::Snapshot s;
  s.catches = Catches;
  s.lostChances = LostChances;
  // The model names the board's elements on its own; the game's are found
  // by the same names (in the same order, as a rule).
  const auto elements = f.elements();
  for (int e = 0; e < model::kElements; ++e) {
    const std::size_t i = static_cast<std::size_t>(e);
    // The entry at the same index is used only if its name matches; otherwise the control is
    // looked up by name, so a reordered table still fills the right slot. The bounds test must
    // come first.
    const ui::Control* c = i < elements.size() && elements[i].name == model::elementName(e)
                               ? elements[i].control
                               : f.element(model::elementName(e));
    s.left[e] = c->Left;
    s.shown[e] = c->Visible;
  }
  const auto timers = f.timers();
  // Timers are matched by position alone, so their order must be the model's, and more than 12
  // would overrun the snapshot's arrays.
  for (std::size_t i = 0; i < timers.size(); ++i) {
    s.timerOn[i] = timers[i]->Enabled;
    s.due[i] = timers[i]->schedule().due;
  }
  s.label1 = f.Label1->Caption.get();
  s.label2 = f.Label2->Caption.get();
  s.label1Colour = f.Label1->Color.get().pixel();
  s.boardShown = f.Visible;
  return s;
}

std::optional<model::Window> modelWindow(const ui::Form& form) {
  if (&form == Form1) return model::Window::Welcome;
  if (&form == Form2) return model::Window::Board;
  if (&form == Form6) return model::Window::Instructions;
  return std::nullopt;
}

ui::Form& gameWindow(model::Window w) {
  switch (w) {
    case model::Window::Welcome:
      return *Form1;
    case model::Window::Board:
      return *Form2;
    default:
      return *Form6;
  }
}

// Label numbers start at 1, as labelSize expects; for the instructions window nothing is told.
void tellLabelSizes(model::Hunt& hunt, model::Window w) {
  auto tell = [&](int n, const ui::Label* l) { hunt.labelSize(w, n, l->Width, l->Height); };
  if (w == model::Window::Welcome) {
    tell(1, Form1->Label1);
    tell(2, Form1->Label2);
    tell(3, Form1->Label3);
    tell(4, Form1->Label4);
  } else if (w == model::Window::Board) {
    tell(1, Form2->Label1);
    tell(2, Form2->Label2);
  }
}

std::optional<model::Button> focusedButton(const ui::Form& form) {
  const ui::Control* c = form.focused();
  if (!c) return std::nullopt;
  if (c == Form1->Button1) return model::Button::DoToho;
  if (c == Form1->Button2) return model::Button::WelcomeKonec;
  if (c == Form1->Button3) return model::Button::Navod;
  if (c == Form2->Button5) return model::Button::Konec;
  if (c == Form2->Button1) return model::Button::Znovu;
  // Focus on a control other than these five gives the same empty result as no focus.
  return std::nullopt;
}

}  // namespace model_bridge
