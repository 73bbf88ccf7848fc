// The name the program calls itself by in messages and window titles.
#pragma once

#include <string>

namespace host {

// The program's name as the desktop shows it in the taskbar and in dialog
// titles: the program file's name without its folder and without everything
// from its first dot, its first character as it is and the rest in lower case.
std::string programName();

}  // namespace host
