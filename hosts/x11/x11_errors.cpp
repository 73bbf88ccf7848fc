/*
 * Sorts X protocol errors: while an ErrorTrap stands they are only noted for failed(), otherwise
 * one about a vanished window is counted and passed over, and the rest end the program. Errors
 * arrive long after their requests, so a trap syncs with the server at its edges. The handler must
 * be installed before the first trap.
 */
#include "hosts/x11/x11_errors.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "hosts/common/program_name.h"

namespace host::x11 {

namespace {

bool gVerbose = false;
long gIgnored = 0;
ErrorTrap* gTrap = nullptr;
bool gTrapped = false;

std::string describe(Display* display, const XErrorEvent& e) {
  char text[160] = "";
  XGetErrorText(display, e.error_code, text, sizeof text);
  char line[320];
  std::snprintf(line, sizeof line, "%s (request %d.%d, resource 0x%lx)", text, e.request_code, e.minor_code,
                e.resourceid);
  return line;
}

// Errors that a window going away under a request produces.
bool aboutAGoneWindow(const XErrorEvent& e) {
  // BadMatch belongs here too: focusing a window that is no longer viewable gives it.
  return e.error_code == BadWindow || e.error_code == BadDrawable || e.error_code == BadMatch;
}

int onError(Display* display, XErrorEvent* e) {
  if (gTrap) {
    gTrapped = true;
    return 0;
  }
  if (aboutAGoneWindow(*e)) {
    ++gIgnored;
    if (gVerbose) printMessage("ignored X error: " + describe(display, *e));
    return 0;
  }
  printMessage("X error: " + describe(display, *e));
  // Xlib carries on when a handler returns, so the exit is made here.
  std::exit(1);
}

}  // namespace

void installErrorHandler(bool verbose) {
  gVerbose = verbose;
  XSetErrorHandler(onError);
}

long ignoredErrors() { return gIgnored; }

ErrorTrap::ErrorTrap(Display* display) : display_(display), outer_(gTrap) {
  XSync(display_, False);  // errors of earlier requests are not this trap's
  gTrap = this;
  gTrapped = false;
}

ErrorTrap::~ErrorTrap() {
  // Brings in the trapped requests' last errors before the outer handling returns.
  XSync(display_, False);
  gTrap = outer_;
}

bool ErrorTrap::failed() {
  XSync(display_, False);
  return gTrapped;
}

}  // namespace host::x11
