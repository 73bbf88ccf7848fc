// What each window tells a reader of the screen (ui/description.h), played
// on the real program headless on the virtual clock: the description of each
// state of the game, that it is told when it changes and only then, and
// the requests of assistive technology (the focus to a button, a press
// without a pointer).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support.h"

namespace {

using testing_support::Program;

constexpr int kDoTohoX = 264, kDoTohoY = 148;
constexpr int kNavodX = 110, kNavodY = 156;

// One line per element: kind, text, place, and the marks "focused",
// "status" and "disabled"; a group's elements indented under it.
void lines(const std::vector<ui::Item>& items, const std::string& indent, std::string& out) {
  static const char* const kKinds[] = {"button", "label", "picture", "group"};
  for (const ui::Item& it : items) {
    out += indent + kKinds[static_cast<int>(it.kind)] + " \"" + it.text + "\" " + std::to_string(it.place.x) + "," +
           std::to_string(it.place.y) + " " + std::to_string(it.place.w) + "x" + std::to_string(it.place.h);
    if (it.focused) out += " focused";
    if (it.status) out += " status";
    if (!it.enabled) out += " disabled";
    out += "\n";
    lines(it.items, indent + "  ", out);
  }
}

std::string text(const ui::Description& d) {
  std::string out = "[" + d.caption + "]\n";
  lines(d.items, "", out);
  return out;
}

// What the host was told last of a window.
std::string told(const Program& p, const ui::Form* f) {
  const auto it = p.host.described.find(f);
  return it == p.host.described.end() ? "(nothing)" : text(it->second);
}

const std::string kWelcome =
    "[Vítejte ve frontě]\n"
    "label \"Psohonba\" 24,8 141x35\n"
    "label \"Připravte si žaludky\" 152,48 182x24\n"
    "label \"Začínáme!!!!\" 208,80 96x20\n"
    "label \"Verze 1.1\" 208,112 85x22\n"
    "button \"DO TOHO!\" 200,136 129x25 focused\n"
    "button \"Konec\" 0,144 75x25\n"
    "button \"Návod\" 72,144 75x25\n";

TEST(Description, EachStateOfTheGame) {
  struct Case {
    const char* state;
    std::function<void(Program&)> reach;
    std::function<ui::Form*()> form;
    std::string want;
  };
  const Case cases[] = {
      {"welcome", [](Program& p) { p.at(2500); }, [] { return static_cast<ui::Form*>(Form1); }, kWelcome},
      {"instructions", [](Program& p) { p.click(*Form1, kNavodX, kNavodY); },
       [] { return static_cast<ui::Form*>(Form6); },
       "[Form6]\n"
       "group \"Jak na to?\" 0,0 345x249\n"
       "  label \"Jste novým zaměstnancem školní jídelny\" 8,24 299x20\n"
       "  label \"a tak musíte nachytat nějaké suroviny \" 8,48 288x20\n"
       "  label \"na vepřovou kýtu. Pejsky chytáte stiskem \" 8,72 314x20\n"
       "  label \"myši u jednotlivých nešťastníků. Nesmíte  \" 8,96 314x20\n"
       "  label \"je nechat utéci, chytat příliš u stěny (to byste \" 8,120 343x20\n"
       "  label \"se zamotali) a ani chytat za nějakou vidi-\" 8,144 304x20\n"
       "  label \"telnou bariérou - v těchto případech vám \" 8,168 307x20\n"
       "  label \"ubude šance - pokud jich vyplácáte 11,\" 8,192 287x20\n"
       "  label \"máte smůlu. Za 8 úlovků vítězíte.\" 8,216 248x20\n"},
      {"the board under way",
       [](Program& p) {
         p.click(*Form1, kDoTohoX, kDoTohoY);
         p.at(2500);
       },
       [] { return static_cast<ui::Form*>(Form2); },
       "[Obtížnost 1]\n"
       "picture \"Park se psy\" -16,-8 497x305\n"
       "label \"\" 8,336 5x24 status\n"
       "label \"Šance: 10\" 352,312 72x20 status\n"
       "button \"Konec\" 0,304 41x25 focused\n"
       "button \"Znovu\" 40,304 41x25\n"},
      {"after a win",
       [](Program& p) {
         p.click(*Form1, kDoTohoX, kDoTohoY);
         p.at(150);
         Catches = 8;
         LostChances = 2;
         p.at(200);
       },
       [] { return static_cast<ui::Form*>(Form2); },
       "[Obtížnost 1]\n"
       "picture \"Park se psy\" -16,-8 497x305\n"
       "label \"Výborně! Jste vhodným dodavatelem školní jídelny!16 b.!\" 8,336 494x24 status\n"
       "label \"Šance: 8\" 352,312 63x20 status\n"
       "button \"Konec\" 0,304 41x25 focused\n"
       "button \"Znovu\" 40,304 41x25\n"},
      {"after a loss",
       [](Program& p) {
         p.click(*Form1, kDoTohoX, kDoTohoY);
         p.at(12400);
       },
       [] { return static_cast<ui::Form*>(Form2); },
       "[Obtížnost 1]\n"
       "picture \"Park se psy\" -16,-8 497x305\n"
       "label \"Neujali jste se. Jako zásobovač tedy ne.\" 8,336 336x24 status\n"
       "button \"Konec\" 0,304 41x25 focused\n"
       "button \"Znovu\" 40,304 41x25\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    Program p;
    c.reach(p);
    ui::Form* f = c.form();
    ASSERT_TRUE(f->Visible);
    EXPECT_EQ(told(p, f), c.want);
    // What was told is what the window shows now.
    EXPECT_EQ(text(ui::describe(*f)), c.want);
  }
}

// The welcome window is told once, although its pot swaps pictures every
// second; the board during a hunt left alone once when shown and then once
// for each change of its texts (a lost chance, the loss), never for a
// runner's step.
TEST(Description, ToldWhenItChangesAndOnlyThen) {
  Program p;
  EXPECT_EQ(p.host.describes, 1);
  p.at(5000);
  EXPECT_EQ(p.host.describes, 1);
  p.click(*Form1, kDoTohoX, kDoTohoY);
  // The board; the welcome window's focus stays on "DO TOHO!".
  EXPECT_EQ(p.host.describes, 2);
  TForm2& b = *Form2;
  auto texts = [&b] {
    return b.Label1->Caption.get() + "|" + b.Label2->Caption.get() + (b.Label2->Visible ? "" : " hidden");
  };
  std::string last = texts();
  int changes = 0;
  for (long long t = 5100; t <= 20000; t += 100) {
    p.at(t);
    if (texts() != last) ++changes;
    last = texts();
    EXPECT_EQ(told(p, Form2), text(ui::describe(b))) << "at " << t;
  }
  EXPECT_TRUE(b.Image21->Visible);  // lost
  EXPECT_GT(changes, 1);
  EXPECT_EQ(p.host.describes - 2, changes);
}

// The focus moved by the keyboard is told: Tab moves "focused" from
// "DO TOHO!" to "Konec".
TEST(Description, FocusFollowsTheKeyboard) {
  Program p;
  p.key(*Form1, ui::Key::Tab);
  const std::string want = [] {
    std::string w = kWelcome;
    w.replace(w.find(" focused"), 8, "");
    w.replace(w.find("75x25\n"), 6, "75x25 focused\n");
    return w;
  }();
  EXPECT_EQ(told(p, Form1), want);
  EXPECT_EQ(p.host.describes, 2);
}

// A screen reader's requests name an element by its number: the focus goes
// to a push button and to nothing else; a press clicks a button and is
// ignored on a label or a picture.
TEST(Description, RequestsOfAssistiveTechnology) {
  Program p;
  auto idOf = [](const ui::Form& f, const ui::Control* c) {
    const auto order = f.stackingOrder();
    return static_cast<int>(std::find(order.begin(), order.end(), c) - order.begin());
  };
  TForm1& w = *Form1;
  p.app.focusRequest(w, idOf(w, w.Label2));
  p.app.flush();
  EXPECT_EQ(w.focused(), w.Button1);
  p.app.focusRequest(w, idOf(w, w.Button3));
  p.app.flush();
  EXPECT_EQ(w.focused(), w.Button3);
  p.app.focusRequest(w, 999);
  p.app.invoke(w, -1);
  p.app.invoke(w, idOf(w, w.Label1));
  p.app.flush();
  EXPECT_EQ(w.focused(), w.Button3);
  EXPECT_FALSE(Form6->Visible);
  // "Návod" pressed without a pointer shows the instructions.
  p.app.invoke(w, idOf(w, w.Button3));
  p.app.flush();
  EXPECT_TRUE(Form6->Visible);
  // A press on a runner, which offers no action, catches nothing.
  p.app.invoke(w, idOf(w, w.Button1));
  p.app.flush();
  ASSERT_TRUE(Form2->Visible);
  p.app.invoke(*Form2, idOf(*Form2, Form2->Image3));
  p.app.flush();
  EXPECT_EQ(Catches, 0);
}

}  // namespace
