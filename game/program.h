// The program's start-up, the one sequence every entry point runs (the
// desktop, web and Windows programs, the replay tool, the fuzzer, the tests
// and the benchmarks): the clock set, the four windows created in their fixed
// order, all hidden, the first (the welcome window) the main window, and a
// failure reported through the host.
#pragma once

#include <cstdint>
#include <functional>

#include "ui/application.h"

// Creates the four windows; a failure (no timer to be had) passes to the
// caller as ui::Error.
void CreateForms(ui::Application& app);

// Sets the application's clock to `now` (timers started while the windows
// are created count from there) and creates the windows. A failure is shown
// by the host's error report and gives false: nothing has been shown, and
// the program ends with exit code 1.
[[nodiscard]] bool StartProgram(ui::Application& app, std::int64_t now);

// The whole run of a program on a host with its own event loop: started as
// above, `started` called (when given) once the windows are made, the
// welcome window shown and the loop run until it closes. Returns the exit
// code.
int RunProgram(ui::Host& host, std::int64_t now, const std::function<void(ui::Application&)>& started = {});
