// The fuzz driver: boots the real program on the headless host and turns a
// stream of bytes into the events a window system and a clock deliver
// (presses, releases, key presses, pointer moves, window events and time
// steps, exact tick times and 0-ms steps included). The reference model of
// the hunt (tests/model.h) plays along: after every event and every tick
// time the board must agree with it, and after every event and every handler
// of the windows the rules of the window layer must hold; the driver aborts
// with a report when either fails.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "tests/model.h"
#include "ui/headless.h"

namespace fuzz {

// The bytes of one input, read from the front; past the end every read
// gives 0.
class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool done() const { return pos_ >= size_; }
  std::size_t pos() const { return pos_; }
  std::uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  std::uint16_t u16() {
    const std::uint16_t lo = byte();
    return static_cast<std::uint16_t>(lo | (byte() << 8));
  }
  std::int16_t i16() { return static_cast<std::int16_t>(u16()); }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

// The events, one opcode byte each (low 4 bits; the high 4 bits are flags,
// mostly the window: 0 Form1, 1 Form2, 2 Form6, 3 Form3), then their
// arguments.
enum Op : std::uint8_t {
  kStep = 0,        // ms: advance the virtual clock by 0 to 255 ms
  kTick = 1,        // advance to the next tick's due time, minus 1 µs, exactly, or plus 1 µs (flag % 3)
  kLongStep = 2,    // n: advance by (n + 1) * 100 ms
  kRealStep = 3,    // u16: the real-time loop's step: run due timers up to now + u16 * 50 µs, no burst
  kPressAt = 4,     // element, ox, oy: press on (or just by) an element of the window
  kReleaseAt = 5,   // element, ox, oy: release there (flag bit 2: where the last press was)
  kClickAt = 6,     // element, ox, oy: press and release at once
  kPressRaw = 7,    // x16, y16: press at any client point
  kReleaseRaw = 8,  // x16, y16: release at any client point
  kKey = 9,         // k: key k % 8, shift k & 8, (k >> 4) % 3: press and release, press only, release only
  kMove = 10,       // element, ox, oy: pointer move (flag bit 2: x16, y16 instead)
  kWindow = 11,     // kind, args: close request, resize, move, minimise/maximise/restore, activate, pointer leaves
  kDouble = 12,     // element, ox, oy: two clicks at once (a double click)
  kStepRound = 13,  // advance to the next whole multiple of 100 ms (flag bit 0: of 1000 ms)
  kNothing = 14,    // no event; only a repaint
  kStep2 = 15,      // ms: as kStep
};

// Virtual time after which the clock stands still, so that no input runs
// for long.
inline constexpr std::int64_t kMaxTime = ui::ms(5 * 60 * 1000);

class Session {
 public:
  // Boots the program: the four windows created at time 0, the welcome
  // window shown.
  Session();
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Reads and delivers one event; false once the program has ended.
  bool step(Input& in);
  bool ended() const;
  ui::Application& app() { return *app_; }
  ui::HeadlessHost& host() { return host_; }
  // Checks every rule; aborts with a report when one is broken.
  // `betweenEvents`: no handler runs and the event has been delivered.
  void check(const char* when, bool betweenEvents);
  // What happened so far, one line an event or handler, for the report.
  std::vector<std::string> trace() const;

  // How far an input got, for the figures of a run over a corpus; the
  // model counts the rules it used (model().hits()).
  struct Reached {
    bool board = false;         // the board shown
    bool caught = false;        // a catch counted
    bool restarted = false;     // "Znovu"
    bool keyPushed = false;     // a push button pushed from the keyboard
    bool resized = false;       // the board resized by the window system
    bool instructions = false;  // the instructions window shown
    bool ended = false;         // the program ended
  };
  const Reached& reached() const { return reached_; }
  const model::Hunt& model() const { return hunt_; }

  struct Watch;

 private:
  void note(const std::string& event);
  void noteHandler(const char* name);
  [[noreturn]] void broken(const std::string& rule);
  void wrapHandlers();
  void advance(std::int64_t us, bool realTime);
  void compare(const char* when);
  ui::Form* window(unsigned index) const;
  ui::Point pointOn(ui::Form& form, Input& in);
  // The mouse and keys as the game and the model both get them.
  void press(ui::Form& form, ui::Point p);
  void release(ui::Form& form, ui::Point p);
  void keyDown(ui::Form& form, ui::Key key, bool shift);
  void keyUp(ui::Form& form, ui::Key key);

  ui::HeadlessHost host_;
  std::unique_ptr<ui::Application> app_;
  std::unique_ptr<Watch> watch_;
  model::Hunt hunt_;
  struct Entry {
    std::int64_t time;
    const char* handler;  // or nullptr for an event
    std::string text;
  };
  std::vector<Entry> trace_;
  std::deque<std::string> names_;  // of the wrapped handlers
  Reached reached_;
  ui::Form* lastPressForm_ = nullptr;
  ui::Point lastPress_;
};

}  // namespace fuzz
