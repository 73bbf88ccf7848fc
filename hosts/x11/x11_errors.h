// X errors. Xlib answers every error by ending the program, but on a real
// desktop some are part of normal life: a window manager's frame destroyed
// while a request about it was on its way, one of our windows destroyed by
// another client. Those (errors about windows and drawables that have gone,
// and mismatches of window state that such races cause) are ignored and
// counted; any other error cannot be survived and ends the program with a
// message.
#pragma once

struct _XDisplay;

namespace host::x11 {

// Installs the handler for every display of the process, after SDL has set
// its own. With `verbose`, every ignored error is named on standard error.
void installErrorHandler(bool verbose);
long ignoredErrors();

// Catches the errors of the requests made on `display` while it lives, for
// a request that may fail and has a fallback (shared memory with a remote
// server, say).
class ErrorTrap {
 public:
  explicit ErrorTrap(_XDisplay* display);
  ~ErrorTrap();
  ErrorTrap(const ErrorTrap&) = delete;
  ErrorTrap& operator=(const ErrorTrap&) = delete;
  // Waits for the server to have handled every request so far and tells
  // whether one failed.
  bool failed();

 private:
  _XDisplay* display_;
  ErrorTrap* outer_;
};

}  // namespace host::x11
