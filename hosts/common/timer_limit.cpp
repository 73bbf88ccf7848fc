/*
 * Turns a setting's text, N or N@MS, into a cap on the application's timers, applied at once or
 * from a timer's handler.
 */
#include "hosts/common/timer_limit.h"

#include <cstdlib>
#include <string>

#include "hosts/common/program_name.h"
#include "ui/form.h"
#include "ui/timers.h"

namespace host {

void limitTimers(ui::Application& app, const char* setting) {
  if (!setting || !*setting) return;
  char* end = nullptr;
  const long n = std::strtol(setting, &end, 10);
  long after = 0;
  bool ok = end != setting && n >= 0 && n <= 1'000'000;
  // For 5@2000, end stops first at '@', then after the last digit, so the *end test below refuses
  // trailing text in either form.
  if (ok && *end == '@') {
    const char* at = end + 1;
    after = std::strtol(at, &end, 10);
    // Zero is refused, so a zero delay below means that no @MS was given.
    ok = end != at && after > 0 && after <= 3'600'000;
  }
  if (!ok || *end || !app.MainForm) {
    printMessage(std::string(kTimerLimitEnv) + "=" + setting + " is not N or N@MS; the timers are not limited");
    return;
  }
  const int capacity = static_cast<int>(n);
  if (!after) {
    app.timers().setCapacity(capacity);
    return;
  }
  // A timer of the main window applies it, once.
  auto* once = new ui::Timer(app.MainForm, true, static_cast<int>(after));
  once->OnTimer = [&app, once, capacity](ui::Object*) {
    once->Enabled = false;
    app.timers().setCapacity(capacity);
  };
}

}  // namespace host
