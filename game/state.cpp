#include "game/state.h"

#include <sstream>
#include <utility>

#include "game/Unit2.h"

std::string BoardState(long long t) {
  TForm2& f = *Form2;
  const std::pair<const char*, ui::Control*> elements[] = {
      {"Image1", f.Image1},   {"Label1", f.Label1},   {"Image2", f.Image2},   {"Image3", f.Image3},
      {"Image4", f.Image4},   {"Image5", f.Image5},   {"Image6", f.Image6},   {"Image7", f.Image7},
      {"Image8", f.Image8},   {"Image9", f.Image9},   {"Image10", f.Image10}, {"Image11", f.Image11},
      {"Image12", f.Image12}, {"Label2", f.Label2},   {"Image13", f.Image13}, {"Image14", f.Image14},
      {"Image15", f.Image15}, {"Image16", f.Image16}, {"Image17", f.Image17}, {"Image18", f.Image18},
      {"Image19", f.Image19}, {"Image20", f.Image20}, {"Image21", f.Image21}};
  const std::pair<const char*, ui::Image*> lefts[] = {
      {"Image2", f.Image2},   {"Image3", f.Image3},   {"Image15", f.Image15}, {"Image16", f.Image16},
      {"Image12", f.Image12}, {"Image14", f.Image14}, {"Image18", f.Image18}, {"Image19", f.Image19}};
  ui::Timer* const timers[] = {f.Timer1, f.Timer2, f.Timer3, f.Timer4,  f.Timer5,  f.Timer6,
                               f.Timer7, f.Timer8, f.Timer9, f.Timer10, f.Timer11, f.Timer12};
  std::ostringstream out;
  out << "t=" << t << " catches=" << Catches << " lost=" << LostChances << " left=";
  const char* sep = "";
  for (const auto& [name, image] : lefts) {
    out << sep << name << ':' << image->Left.get();
    sep = ",";
  }
  out << " shown=";
  sep = "";
  for (const auto& [name, control] : elements) {
    if (!control->Visible) continue;
    out << sep << name;
    sep = ",";
  }
  out << " timers=";
  sep = "";
  for (int i = 0; i < 12; ++i) {
    if (!timers[i]->Enabled) continue;
    out << sep << i + 1;
    sep = ",";
  }
  out << " label1=\"" << f.Label1->Caption.get() << "\" label2=\"" << f.Label2->Caption.get() << '"';
  return out.str();
}
