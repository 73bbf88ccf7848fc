// The base of every element and timer (TObject), and the handler type that
// elements and timers call with themselves as the sender.
#pragma once

#include <functional>

namespace ui {

class Object {
 public:
  virtual ~Object() = default;
};

using NotifyEvent = std::function<void(Object* Sender)>;

}  // namespace ui
