// Property: a value with a setter, so that handlers read and write element
// state as plain assignments (`Image2->Left = Image2->Left + 13;`) while the
// owner gets to return early on no change and mark what must be repainted.
#pragma once

namespace ui {

template <typename T, typename Owner>
class Property {
 public:
  using Setter = void (Owner::*)(const T&);

  Property(Owner* owner, Setter setter, T initial) : owner_(owner), setter_(setter), value_(std::move(initial)) {}
  Property(const Property&) = delete;

  operator const T&() const { return value_; }
  const T& get() const { return value_; }

  Property& operator=(const T& v) {
    (owner_->*setter_)(v);
    return *this;
  }
  // Assigning one property to another copies the value, never the binding.
  Property& operator=(const Property& other) { return *this = T(other.value_); }
  template <typename U, typename O>
  Property& operator=(const Property<U, O>& other) {
    return *this = T(other.get());
  }

 private:
  friend Owner;
  Owner* owner_;
  Setter setter_;
  T value_;
};

}  // namespace ui
