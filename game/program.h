// The program's start-up, shared by the game and the replay tool: creates
// the four windows in their fixed order, all hidden. The first, the welcome
// window, becomes the main window.
#pragma once

#include "ui/application.h"

void CreateForms(ui::Application& app);
