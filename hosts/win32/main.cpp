// The Windows program's entry: runs the program on the Win32 host until the
// welcome window closes. It takes no arguments; with
// PSOHONBA_CLOCK=virtual (tests) the time moves only when a test says so,
// and PSOHONBA_TIMERS limits its timers (hosts/common/timer_limit.h).
#include <cstdlib>
#include <cstring>
#include <exception>

#include "game/program.h"
#include "hosts/common/program_name.h"
#include "hosts/common/timer_limit.h"
#include "hosts/win32/win32_host.h"

int main() {
  try {
    const char* clock = std::getenv("PSOHONBA_CLOCK");
    host::win32::Win32Host host(clock && std::strcmp(clock, "virtual") == 0);
    return RunProgram(host, host.now(),
                      [](ui::Application& app) { host::limitTimers(app, std::getenv(host::kTimerLimitEnv)); });
  } catch (const std::exception& e) {
    host::printMessage(e.what());
    MessageBoxW(nullptr, host::win32::utf16(e.what()).c_str(), host::win32::programName().c_str(),
                MB_OK | MB_ICONERROR);
    return 1;
  }
}
