// How large the desktop host shows the game: a whole number by which every
// window is enlarged pixel for pixel, chosen once at start-up. The player's
// own setting (PSOHONBA_SCALE) comes first, then the desktop's (Xft.dpi in
// the X resource database, as desktops set it for high-density screens),
// then GDK_SCALE, else 1. Kept apart from X so that it can be tested.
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

// A frame measured in device pixels, in layer pixels at `scale`: each side
// rounded up, so that a client area worked out from it never overlaps the
// frame.
ui::FrameExtents frameInLayer(const ui::FrameExtents& device, int scale);

}  // namespace host
