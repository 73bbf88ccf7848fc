// The name the program calls itself by in messages and window titles, and
// the one way a message of the desktop editions goes to standard error:
// "name: message" on a line of its own.
#pragma once

#include <string>

namespace host {

// The program's name as the desktop shows it in the taskbar and in dialog
// titles: the program file's name without its folder and without everything
// from its first dot, its first character as it is and the rest in lower case.
std::string programName();

// The line a message goes out as: "name: message" and a new line.
std::string messageLine(const std::string& name, const std::string& message);
// Writes a message on standard error, named by programName(), in one write.
void printMessage(const std::string& message);

}  // namespace host
