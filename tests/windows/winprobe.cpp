// psohonba-winprobe: the Windows edition's windows as Win32 sees them, for
// the tests under Wine (which read the X side with psohonba-xprobe).
//   winprobe advance MS   moves the game's virtual clock (PSOHONBA_CLOCK=
//                         virtual) to MS milliseconds since the windows'
//                         creation and returns once the game has painted
//   winprobe windows      one line for each of the game's top-level windows:
//                         CLASS SHOWN TASKBAR OWNED
//                         OUTER_X OUTER_Y OUTER_W OUTER_H
//                         CLIENT_X CLIENT_Y CLIENT_W CLIENT_H
//                         FRAME_L FRAME_T FRAME_R FRAME_B TITLE
//                         (screen pixels; TASKBAR 1 when Windows' rule
//                         gives the window a taskbar entry: shown, not
//                         owned, not a tool window, or asked for; FRAME as
//                         AdjustWindowRectExForDpi gives it for its style)
// Exit code 1 when there is no game window.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "hosts/win32/win32_host.h"

namespace {

std::string utf8(const wchar_t* s) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, s, -1, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n > 0 ? n - 1 : 0), '\0');
  if (n > 1) WideCharToMultiByte(CP_UTF8, 0, s, -1, out.data(), n, nullptr, nullptr);
  return out;
}

int found = 0;

BOOL CALLBACK list(HWND hwnd, LPARAM) {
  wchar_t cls[64] = {};
  GetClassNameW(hwnd, cls, 64);
  const std::wstring c = cls;
  if (c != host::win32::kProgramClass && c != host::win32::kFormClass) return TRUE;
  ++found;
  wchar_t title[256] = {};
  GetWindowTextW(hwnd, title, 256);
  const LONG style = GetWindowLongW(hwnd, GWL_STYLE), ex = GetWindowLongW(hwnd, GWL_EXSTYLE);
  const bool shown = IsWindowVisible(hwnd);
  const bool owned = GetWindow(hwnd, GW_OWNER) != nullptr;
  const bool taskbar = shown && ((!owned && !(ex & WS_EX_TOOLWINDOW)) || (ex & WS_EX_APPWINDOW));
  RECT outer, client;
  GetWindowRect(hwnd, &outer);
  GetClientRect(hwnd, &client);
  POINT origin{0, 0};
  ClientToScreen(hwnd, &origin);
  RECT frame{0, 0, 0, 0};
  AdjustWindowRectExForDpi(&frame, static_cast<DWORD>(style), FALSE, static_cast<DWORD>(ex), GetDpiForWindow(hwnd));
  std::printf("%s %d %d %d %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %s\n",
              c == host::win32::kProgramClass ? "program" : "form", shown, taskbar, owned, outer.left, outer.top,
              outer.right - outer.left, outer.bottom - outer.top, origin.x, origin.y, client.right, client.bottom,
              -frame.left, -frame.top, frame.right, frame.bottom, utf8(title).c_str());
  return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
  // Physical pixels, as the game (aware of each monitor's density) and the
  // X server see them, not those of a program that knows no density.
  SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
  const std::string what = argc > 1 ? argv[1] : "";
  if (what == "advance" && argc == 3) {
    HWND program = FindWindowW(host::win32::kProgramClass, nullptr);
    if (!program) return 1;
    DWORD_PTR result = 0;
    const UINT msg = RegisterWindowMessageW(host::win32::kAdvanceMessage);
    if (!SendMessageTimeoutW(program, msg, 0, static_cast<LPARAM>(std::atoll(argv[2])), SMTO_NORMAL, 20000, &result))
      return 1;
    return result == 1 ? 0 : 1;
  }
  if (what == "windows" && argc == 2) {
    EnumWindows(&list, 0);
    return found ? 0 : 1;
  }
  std::fputs("usage: psohonba-winprobe advance MS | windows\n", stderr);
  return 2;
}
