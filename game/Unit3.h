// The blank window: created with the others and never shown.
#pragma once

#include "ui/application.h"

class TForm3 : public ui::Form {
 public:
  explicit TForm3(ui::Application& app);
};

extern TForm3* Form3;
