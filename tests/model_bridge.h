// The game's side of the comparison with the reference model (model.h):
// reads the board into the model's terms, and tells the model what it does
// not follow itself, read from the windows: the labels' sizes in their fonts
// and which push button has the keyboard focus.
#pragma once

#include <optional>

#include "model.h"
#include "ui/application.h"

namespace model_bridge {

// The board as the game has it now, in the model's terms.
model::Snapshot gameSnapshot();
// The window of the game that the model knows by this name (Form3, never
// shown, has none).
std::optional<model::Window> modelWindow(const ui::Form& form);
ui::Form& gameWindow(model::Window w);
// Tells the model how large the labels of a window stand now; a press on
// that window tests against them.
void tellLabelSizes(model::Hunt& hunt, model::Window w);
// The push button that has the keyboard focus of a window, if any.
std::optional<model::Button> focusedButton(const ui::Form& form);

}  // namespace model_bridge
