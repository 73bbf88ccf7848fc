#include "game/Unit2.h"

#include <string>

#include "game/builtin_pictures.h"

std::int32_t Catches = 0;
std::int32_t LostChances = 0;
TForm2* Form2 = nullptr;

namespace {
ui::Image* picture(ui::Form* form, int left, int top, int width, int height, const char* bitmap, bool transparent,
                   bool visible) {
  auto* image = new ui::Image(form);
  image->SetBounds(left, top, width, height);
  image->Picture = &BuiltinPicture(bitmap);
  image->Transparent = transparent;
  image->Visible = visible;
  return image;
}

ui::Timer* timer(ui::Form* form, int interval, bool enabled, void (TForm2::*handler)(ui::Object*)) {
  auto* t = new ui::Timer(form, enabled, interval);
  t->OnTimer = [form, handler](ui::Object* s) { (static_cast<TForm2*>(form)->*handler)(s); };
  return t;
}

std::string chances() { return "Šance: " + std::to_string(kChancesShown - LostChances); }
}  // namespace

TForm2::TForm2(ui::Application& app) : ui::Form(app) {
  // The board is created once per run of the program, and the hunt starts
  // with it.
  Catches = 0;
  LostChances = 0;

  Caption = "Obtížnost 1";
  Left = 101;
  Top = 32;
  ClientWidth = 480;
  ClientHeight = 364;
  Color = ui::clBtnHighlight;
  Font = ui::Font("MS Sans Serif", 11);
  BorderIcons = 0;

  // Elements in stacking order: later ones are drawn over earlier ones and
  // take presses first; the push buttons lie above them all.
  Image1 = picture(this, -16, -8, 497, 305, "Form2_Image1", false, true);
  Image1->AccessibleName = "Park se psy";
  Label1 = new ui::Label(this);
  Label1->StatusText = true;
  Label1->SetBounds(8, 336, 0, 0);
  Label1->Font = ui::Font("MS Sans Serif", 19, ui::fsItalic);
  Label1->Color = ui::clRed;
  Image2 = picture(this, 0, 8, 89, 73, "Form2_Image2", true, true);
  Image3 = picture(this, 392, 72, 105, 81, "Form2_Image3", true, true);
  Image4 = picture(this, 360, 8, 113, 33, "Form2_Image4", true, false);
  Image5 = picture(this, 80, 304, 25, 25, "Form2_Image5", false, false);
  Image6 = picture(this, 120, 306, 25, 25, "Form2_Image5", false, false);
  Image7 = picture(this, 160, 306, 25, 25, "Form2_Image5", false, false);
  Image8 = picture(this, 200, 306, 25, 25, "Form2_Image5", false, false);
  Image9 = picture(this, 240, 306, 25, 25, "Form2_Image5", false, false);
  Image10 = picture(this, 280, 306, 25, 25, "Form2_Image5", false, false);
  Image11 = picture(this, 320, 306, 25, 25, "Form2_Image5", false, false);
  Image12 = picture(this, 240, 8, 105, 73, "Form2_Image12", true, false);
  Label2 = new ui::Label(this);
  Label2->StatusText = true;
  Label2->SetBounds(352, 312, 0, 0);
  Label2->Font = ui::Font("MS Sans Serif", 16, ui::fsItalic);
  Image13 = picture(this, 8, 80, 113, 25, "Form2_Image13", true, false);
  Image14 = picture(this, 128, 72, 105, 81, "Form2_Image14", true, false);
  Image15 = picture(this, 376, 160, 105, 73, "Form2_Image15", true, true);
  Image16 = picture(this, 0, 248, 153, 49, "Form2_Image16", true, true);
  Image17 = picture(this, 16, 160, 89, 25, "Form2_Image17", true, false);
  Image18 = picture(this, 128, 160, 105, 65, "Form2_Image18", true, false);
  Image19 = picture(this, 240, 232, 105, 57, "Form2_Image19", true, false);
  Image20 = picture(this, 360, 232, 89, 33, "Form2_Image20", true, false);
  Image21 = picture(this, 0, 0, 481, 297, "Form2_Image21", false, false);

  for (ui::Image* runner : {Image2, Image3, Image15, Image16}) runner->Cursor = ui::Pointer::Cross;
  Image2->OnClick = [this](ui::Object* s) { Image2Click(s); };
  Image3->OnClick = [this](ui::Object* s) { Image3Click(s); };
  Image15->OnClick = [this](ui::Object* s) { Image15Click(s); };
  Image16->OnClick = [this](ui::Object* s) { Image16Click(s); };

  Button5 = new ui::Button(this);
  Button5->SetBounds(0, 304, 41, 25);
  Button5->Caption = "Konec";
  Button5->TabOrder = 0;
  Button5->OnClick = [this](ui::Object* s) { Button5Click(s); };
  Button1 = new ui::Button(this);
  Button1->SetBounds(40, 304, 41, 25);
  Button1->Caption = "Znovu";
  Button1->TabOrder = 1;
  Button1->OnClick = [this](ui::Object* s) { Button1Click(s); };

  // The timers run from the board's creation, shown or not.
  Timer1 = timer(this, 100, true, &TForm2::Timer1Timer);
  Timer2 = timer(this, 100, true, &TForm2::Timer2Timer);
  Timer3 = timer(this, 100, true, &TForm2::Timer3Timer);
  Timer4 = timer(this, 100, true, &TForm2::Timer4Timer);
  Timer5 = timer(this, 1000, false, &TForm2::Timer5Timer);
  Timer6 = timer(this, 1000, false, &TForm2::Timer6Timer);
  Timer7 = timer(this, 1000, true, &TForm2::Timer7Timer);
  Timer8 = timer(this, 1000, true, &TForm2::Timer8Timer);
  Timer9 = timer(this, 1000, false, &TForm2::Timer9Timer);
  Timer10 = timer(this, 1000, false, &TForm2::Timer10Timer);
  Timer11 = timer(this, 1000, true, &TForm2::Timer11Timer);
  Timer12 = timer(this, 1000, true, &TForm2::Timer12Timer);
}

// Lane 1's mover: the status step (chances, tally, win, loss), then the
// motion step. The motion step runs even on the tick that ends the hunt.
void TForm2::Timer1Timer(ui::Object*) {
  Label2->Caption = chances();
  ui::Image* const tally[] = {Image5, Image6, Image7, Image8, Image9, Image10, Image11};
  if (Catches >= 1 && Catches <= 7)
    for (int n = 0; n < Catches; ++n) tally[n]->Visible = true;
  if (Catches >= kCatchesToWin) {
    Label1->Caption = "Výborně! Jste vhodným dodavatelem školní jídelny!" +
                      std::to_string(kChancesShown - LostChances + Catches) + " b.!";
    Timer1->Enabled = false;
    Timer5->Enabled = false;
    Timer9->Enabled = false;
    Image21->Visible = true;
  }
  if (LostChances >= kLostChancesToLose) {
    Label2->Caption = "Jste ve školní polívce!";
    Label1->Caption = "Neujali jste se. Jako zásobovač tedy ne.";
    Label1->Color = ui::clRed;
    Label2->Visible = false;
    Image2->Visible = false;
    Timer1->Enabled = false;
    Timer2->Enabled = false;
    Image21->Visible = true;
  }

  Image12->Visible = false;
  Timer9->Enabled = false;
  Image2->Left = Image2->Left + 13;
  if (Image2->Left >= 400) {
    Timer5->Enabled = true;
    Timer1->Enabled = false;
    Image2->Visible = false;
    ++LostChances;
  }
}

// Lanes 2 to 4: step, escape at the wall, stop once the hunt is lost, hide
// the runner once it is won.
void TForm2::Timer2Timer(ui::Object*) {
  Timer10->Enabled = false;
  Image3->Left = Image3->Left - 14;
  Image14->Visible = false;
  if (Image3->Left <= 0) {
    Timer6->Enabled = true;
    Timer2->Enabled = false;
    Image3->Visible = false;
    ++LostChances;
  }
  if (LostChances >= kLostChancesToLose) {
    Timer2->Enabled = false;
    Image3->Visible = false;
  }
  if (Catches >= kCatchesToWin) Image3->Visible = false;
}

void TForm2::Timer3Timer(ui::Object*) {
  Timer11->Enabled = false;
  Image15->Left = Image15->Left - 12;
  Image18->Visible = false;
  if (Image15->Left <= 0) {
    Timer7->Enabled = true;
    Timer3->Enabled = false;
    Image15->Visible = false;
    ++LostChances;
  }
  if (LostChances >= kLostChancesToLose) {
    Timer3->Enabled = false;
    Image15->Visible = false;
  }
  if (Catches >= kCatchesToWin) Image15->Visible = false;
}

void TForm2::Timer4Timer(ui::Object*) {
  Timer12->Enabled = false;
  Image16->Left = Image16->Left + 17;
  Image19->Visible = false;
  if (Image16->Left >= 400) {
    Timer8->Enabled = true;
    Timer4->Enabled = false;
    Image16->Visible = false;
    ++LostChances;
  }
  if (LostChances >= kLostChancesToLose) {
    Timer4->Enabled = false;
    Image16->Visible = false;
  }
  if (Catches >= kCatchesToWin) Image16->Visible = false;
}

// Escape returns: the runner starts again from its start position, and the
// lane's taunt sign stays shown from now on.
void TForm2::Timer5Timer(ui::Object*) {
  Image4->Visible = true;
  Image2->Visible = true;
  Image2->Left = 0;
  Timer5->Enabled = false;
  Timer1->Enabled = true;
}

void TForm2::Timer6Timer(ui::Object*) {
  Image3->Left = 392;
  Image13->Visible = true;
  Image3->Visible = true;
  Timer6->Enabled = false;
  Timer2->Enabled = true;
}

void TForm2::Timer7Timer(ui::Object*) {
  Image15->Left = 392;
  Image17->Visible = true;
  Image15->Visible = true;
  Timer7->Enabled = false;
  Timer3->Enabled = true;
}

void TForm2::Timer8Timer(ui::Object*) {
  Image16->Left = 0;
  Image20->Visible = true;
  Image16->Visible = true;
  Timer8->Enabled = false;
  Timer4->Enabled = true;
}

// Lane 1's catch return: the catch marker shows where the runner was
// clicked while the runner starts again at the left edge. The next mover
// tick hides the marker and stops this timer.
void TForm2::Timer9Timer(ui::Object*) {
  Image12->Visible = true;
  Image2->Visible = true;
  Image2->Left = 0;
  Timer1->Enabled = true;
}

// Catch returns of lanes 2 to 4. Their lanes' movers stop them before they
// can tick; they return the runner all the same if one ever does.
void TForm2::Timer10Timer(ui::Object*) {
  Image3->Left = 392;
  Image3->Visible = true;
  Timer2->Enabled = true;
  Image13->Visible = true;
}

void TForm2::Timer11Timer(ui::Object*) {
  Image15->Left = 392;
  Image15->Visible = true;
  Timer3->Enabled = true;
  Image17->Visible = true;
}

void TForm2::Timer12Timer(ui::Object*) {
  Image16->Left = 0;
  Image19->Visible = true;
  Timer4->Enabled = true;
  Image20->Visible = true;
}

// A click on lane 1's runner: a catch from 35 to 199; below 35 a lost chance
// that still takes the runner off the lane; from 200 on a lost chance while
// the runner runs on. The chance label shows the chances before the click.
void TForm2::Image2Click(ui::Object*) {
  Image12->Left = Image2->Left;
  Label2->Caption = chances();
  if (Image2->Left < 35) ++LostChances;
  if (Image2->Left < 200) {
    Image2->Visible = false;
    Timer9->Enabled = true;
    Timer1->Enabled = false;
  }
  if (Image2->Left >= 35 && Image2->Left < 200) ++Catches;
  if (Image2->Left >= 200) ++LostChances;
}

// Clicks on lanes 2 to 4: inside the catch zone the runner is hidden and its
// catch marker shown in its place; elsewhere a lost chance.
void TForm2::Image3Click(ui::Object*) {
  if (Image3->Left >= 200 && Image3->Left < 370) {
    Image14->Left = Image3->Left;
    Image3->Visible = false;
    Image14->Visible = true;
    ++Catches;
  } else {
    ++LostChances;
  }
}

void TForm2::Image15Click(ui::Object*) {
  if (Image15->Left >= 200 && Image15->Left < 370) {
    Image18->Left = Image15->Left;
    Image15->Visible = false;
    Image18->Visible = true;
    ++Catches;
  } else {
    ++LostChances;
  }
}

void TForm2::Image16Click(ui::Object*) {
  if (Image16->Left > 35 && Image16->Left <= 200) {
    Image19->Left = Image16->Left;
    Image16->Visible = false;
    Image19->Visible = true;
    ++Catches;
  } else {
    ++LostChances;
  }
}

// "Znovu": restart the hunt. The runners keep their places and visibility.
void TForm2::Button1Click(ui::Object*) {
  Timer1->Enabled = true;
  Timer2->Enabled = true;
  Timer3->Enabled = true;
  Timer4->Enabled = true;
  Image21->Visible = false;
  Catches = 0;
  LostChances = 0;
  for (ui::Image* marker : {Image4, Image13, Image17, Image20}) marker->Visible = false;
  for (ui::Image* icon : {Image5, Image6, Image7, Image8, Image9, Image10, Image11}) icon->Visible = false;
  Label2->Visible = true;
}

// "Konec" on the board: hide it; the hunt goes on unseen.
void TForm2::Button5Click(ui::Object*) { Close(); }

// --- The board as a whole ------------------------------------------------------

std::array<ui::Timer*, 12> TForm2::timers() const {
  return {Timer1, Timer2, Timer3, Timer4, Timer5, Timer6, Timer7, Timer8, Timer9, Timer10, Timer11, Timer12};
}

std::array<TForm2::NamedElement, 23> TForm2::elements() const {
  return {{{"Image1", Image1},   {"Label1", Label1},   {"Image2", Image2},   {"Image3", Image3},   {"Image4", Image4},
           {"Image5", Image5},   {"Image6", Image6},   {"Image7", Image7},   {"Image8", Image8},   {"Image9", Image9},
           {"Image10", Image10}, {"Image11", Image11}, {"Image12", Image12}, {"Label2", Label2},   {"Image13", Image13},
           {"Image14", Image14}, {"Image15", Image15}, {"Image16", Image16}, {"Image17", Image17}, {"Image18", Image18},
           {"Image19", Image19}, {"Image20", Image20}, {"Image21", Image21}}};
}

ui::Control* TForm2::element(std::string_view name) const {
  for (const NamedElement& e : elements())
    if (e.name == name) return e.control;
  return nullptr;
}
