// The game board: the scene, four runner lanes with their timers and catch
// rules, the tally of catches and lost chances, the end of a hunt and its
// restart. The hunt counters live here, outside the window's class.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "ui/application.h"

// The hunt counters: only the lanes add to them, only the restart clears them.
extern std::int32_t Catches;
extern std::int32_t LostChances;

// The hunt's numbers: the catches that win it, the lost chances that lose it,
// and the chances shown before any is lost (the chance label and the score
// show this many less the lost ones).
inline constexpr std::int32_t kCatchesToWin = 8;
inline constexpr std::int32_t kLostChancesToLose = 11;
inline constexpr std::int32_t kChancesShown = 10;

class TForm2 : public ui::Form {
 public:
  explicit TForm2(ui::Application& app);

  ui::Image* Image1;  // backdrop
  ui::Label* Label1;  // message label
  ui::Image* Image2;  // lane 1 runner
  ui::Image* Image3;  // lane 2 runner
  ui::Image* Image4;  // lane 1 escape marker
  ui::Image* Image5;  // tally icons 1 to 7
  ui::Image* Image6;
  ui::Image* Image7;
  ui::Image* Image8;
  ui::Image* Image9;
  ui::Image* Image10;
  ui::Image* Image11;
  ui::Image* Image12;   // lane 1 catch marker
  ui::Label* Label2;    // chance label
  ui::Image* Image13;   // lane 2 escape marker
  ui::Image* Image14;   // lane 2 catch marker
  ui::Image* Image15;   // lane 3 runner
  ui::Image* Image16;   // lane 4 runner
  ui::Image* Image17;   // lane 3 escape marker
  ui::Image* Image18;   // lane 3 catch marker
  ui::Image* Image19;   // lane 4 catch marker
  ui::Image* Image20;   // lane 4 escape marker
  ui::Image* Image21;   // end picture
  ui::Button* Button5;  // "Konec"
  ui::Button* Button1;  // "Znovu"

  ui::Timer* Timer1;  // movers of lanes 1 to 4
  ui::Timer* Timer2;
  ui::Timer* Timer3;
  ui::Timer* Timer4;
  ui::Timer* Timer5;  // escape returns of lanes 1 to 4
  ui::Timer* Timer6;
  ui::Timer* Timer7;
  ui::Timer* Timer8;
  ui::Timer* Timer9;  // catch returns of lanes 1 to 4
  ui::Timer* Timer10;
  ui::Timer* Timer11;
  ui::Timer* Timer12;

  void Timer1Timer(ui::Object* Sender);
  void Timer2Timer(ui::Object* Sender);
  void Timer3Timer(ui::Object* Sender);
  void Timer4Timer(ui::Object* Sender);
  void Timer5Timer(ui::Object* Sender);
  void Timer6Timer(ui::Object* Sender);
  void Timer7Timer(ui::Object* Sender);
  void Timer8Timer(ui::Object* Sender);
  void Timer9Timer(ui::Object* Sender);
  void Timer10Timer(ui::Object* Sender);
  void Timer11Timer(ui::Object* Sender);
  void Timer12Timer(ui::Object* Sender);
  void Image2Click(ui::Object* Sender);
  void Image3Click(ui::Object* Sender);
  void Image15Click(ui::Object* Sender);
  void Image16Click(ui::Object* Sender);
  void Button1Click(ui::Object* Sender);
  void Button5Click(ui::Object* Sender);

  // The board as a whole, listed once for whoever reads it so (the state
  // line, the tests, the fuzzer): the timers Timer1 to Timer12, and the
  // pictures and labels by name, in stacking order.
  struct NamedElement {
    std::string_view name;
    ui::Control* control;
  };
  std::array<ui::Timer*, 12> timers() const;
  std::array<NamedElement, 23> elements() const;
  // The picture or label of that name; nullptr when there is none.
  ui::Control* element(std::string_view name) const;
};

extern TForm2* Form2;
