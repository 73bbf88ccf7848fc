/*
 * Writes the board as one line of key=value fields, reading the counters and Form2's controls
 * without changing them. Lists are joined by commas and may be empty.
 */
#include "game/state.h"

#include <sstream>

#include "game/Unit2.h"

std::string BoardState(long long t) {
  // Form2 must already be created.
  const TForm2& f = *Form2;
  // The pictures that move, in the order the line gives their lefts.
  const char* const moving[] = {"Image2", "Image3", "Image15", "Image16", "Image12", "Image14", "Image18", "Image19"};
  std::ostringstream out;
  out << "t=" << t << " catches=" << Catches << " lost=" << LostChances << " left=";
  const char* sep = "";
  for (const char* name : moving) {
    // The result is not tested, so each name in moving must be one that element() knows.
    out << sep << name << ':' << f.element(name)->Left.get();
    sep = ",";
  }
  out << " shown=";
  sep = "";
  for (const auto& [name, control] : f.elements()) {
    if (!control->Visible) continue;
    out << sep << name;
    sep = ",";
  }
  out << " timers=";
  sep = "";
  const auto timers = f.timers();
  for (std::size_t i = 0; i < timers.size(); ++i) {
    if (!timers[i]->Enabled) continue;
    // Index 0 is Timer1, hence the 1 added.
    out << sep << i + 1;
    sep = ",";
  }
  out << " label1=\"" << f.Label1->Caption.get() << "\" label2=\"" << f.Label2->Caption.get() << '"';
  return out.str();
}
