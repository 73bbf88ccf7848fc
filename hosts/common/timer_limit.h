// The tests' limit on the program's timers in the desktop and Windows
// editions (the page's own is its query's `timers=`): PSOHONBA_TIMERS=N
// lets the program run N timers from the moment its windows are made, and
// PSOHONBA_TIMERS=N@MS from MS milliseconds after the start, so that a
// timer started later fails in its handler as it would on a system out of
// timers (the game's own use is far below the service's default).
#pragma once

#include "ui/application.h"

namespace host {

inline constexpr const char* kTimerLimitEnv = "PSOHONBA_TIMERS";

// Applies the setting (nullptr or empty: no limit); a malformed one is
// refused with a message and changes nothing.
void limitTimers(ui::Application& app, const char* setting);

}  // namespace host
