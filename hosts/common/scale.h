// How large the hosts show the game. The desktop hosts: a whole number by
// which every window is enlarged pixel for pixel, chosen once at start-up.
// The player's own setting (PSOHONBA_SCALE) comes first, then the desktop's
// (Xft.dpi in the X resource database, as desktops set it for high-density
// screens), then GDK_SCALE, else 1. The web page: device pixels per game
// pixel from the browser's pixel ratio, and on a touch screen from the size
// of the page (pageScale). Kept apart from every platform so that it can be
// tested.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ui/host.h"

namespace host {

inline constexpr int kMaxScale = 8;

struct ScaleChoice {
  int scale = 1;
  // Said once on standard error when the player's setting is not usable.
  std::string warning;
};

// Each argument is the text of its setting, or nullptr when it is not set:
// the PSOHONBA_SCALE environment variable, the X resource database (the root
// window's RESOURCE_MANAGER), the GDK_SCALE environment variable.
ScaleChoice chooseScale(const char* scaleSetting, const char* resources, const char* gdkScale);
// The same for a window system that gives each screen's density itself (the
// Windows edition, per monitor): the player's setting first, else the whole
// number nearest to dpi / 96.
ScaleChoice chooseScaleForDpi(const char* scaleSetting, double dpi);

// A whole number from `min` to `max` written in decimal digits, or nothing.
std::optional<int> parseWhole(std::string_view text, int min, int max);
// The value of Xft.dpi in a resource database text, or nothing.
std::optional<double> xftDpi(std::string_view resources);
// The whole number nearest to dpi / 96, from 1 to kMaxScale.
int scaleForDpi(double dpi);

// The web page's scale: device pixels per game pixel. With a mouse, and on
// a touch screen before the page fits a window, the whole number nearest to
// the browser's pixel ratio, from 1 to kMaxScale (as scaleForDpi gives it).
// On a touch screen the game's pixels are enlarged so that the window that
// it fits (fitWidth x fitHeight game pixels, its frame included) fills the
// page (pageWidth x pageHeight CSS pixels): f is the largest number of
// device pixels per game pixel at which that window stands on the page
// whole, and k the largest whole number within f; k is taken when it gives
// at least three quarters of f (each game pixel a block of whole device
// pixels), else f itself, rounded down to 1/1024 of a device pixel so that
// the window never spills over. The result is a whole number exactly when
// it is k.
double pageScale(double ratio, bool touch, int pageWidth, int pageHeight, int fitWidth, int fitHeight);

// A frame measured in device pixels, in layer pixels at `scale`: each side
// rounded up, so that a client area worked out from it never overlaps the
// frame.
ui::FrameExtents frameInLayer(const ui::FrameExtents& device, int scale);

}  // namespace host
