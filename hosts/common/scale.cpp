/*
 * Chooses how many device pixels a layer pixel takes, and converts window frames to layer units. A
 * valid setting decides first; after it comes a DPI, passed in or read from resource text, then
 * the GDK scale, and failing all these the default in ScaleChoice stays. A refused setting leaves
 * a warning while the search goes on. Only pageScale can return a fraction.
 */
#include "hosts/common/scale.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace host {

namespace {
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}
}  // namespace

std::optional<int> parseWhole(std::string_view text, int min, int max) {
  // Nine digits reach at most 999999999, so v can't overflow a 32-bit int.
  if (text.empty() || text.size() > 9) return std::nullopt;
  int v = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  if (v < min || v > max) return std::nullopt;
  return v;
}

std::optional<double> xftDpi(std::string_view resources) {
  // One resource a line, "name:\tvalue"; the last line that names it wins,
  // as in the resource database itself.
  std::optional<double> dpi;
  while (!resources.empty()) {
    const std::size_t end = resources.find('\n');
    std::string_view line = resources.substr(0, end);
    resources = end == std::string_view::npos ? std::string_view() : resources.substr(end + 1);
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos || trim(line.substr(0, colon)) != "Xft.dpi") continue;
    const std::string value(trim(line.substr(colon + 1)));
    char* stop = nullptr;
    const double v = std::strtod(value.c_str(), &stop);
    // An empty value also stops at the terminator, so it needs its own test. A bad line leaves an
    // earlier good value standing.
    if (value.empty() || *stop != '\0' || !std::isfinite(v) || v <= 0) continue;
    dpi = v;
  }
  return dpi;
}

int scaleForDpi(double dpi) {
  // Halves round up: 144 / 96 = 1.5 gives 2, while 143 gives 1. Clamping before the cast keeps a
  // huge DPI from overflowing int.
  const double nearest = std::floor(dpi / 96.0 + 0.5);
  return static_cast<int>(std::clamp(nearest, 1.0, static_cast<double>(kMaxScale)));
}

namespace {
// The player's setting: true when it decides the scale.
bool playerScale(const char* scaleSetting, ScaleChoice& choice) {
  if (!scaleSetting || !*scaleSetting) return false;
  if (const auto v = parseWhole(scaleSetting, 1, kMaxScale)) {
    choice.scale = *v;
    return true;
  }
  choice.warning = "PSOHONBA_SCALE must be a whole number from 1 to " + std::to_string(kMaxScale);
  return false;
}
}  // namespace

ScaleChoice chooseScaleForDpi(const char* scaleSetting, double dpi) {
  ScaleChoice choice;
  if (!playerScale(scaleSetting, choice)) choice.scale = scaleForDpi(dpi);
  return choice;
}

ScaleChoice chooseScale(const char* scaleSetting, const char* resources, const char* gdkScale) {
  ScaleChoice choice;
  if (playerScale(scaleSetting, choice)) return choice;
  if (resources) {
    if (const auto dpi = xftDpi(resources)) {
      choice.scale = scaleForDpi(*dpi);
      return choice;
    }
  }
  if (gdkScale) {
    if (const auto v = parseWhole(gdkScale, 1, kMaxScale)) choice.scale = *v;
  }
  return choice;
}

double pageScale(double ratio, bool touch, int pageWidth, int pageHeight, int fitWidth, int fitHeight) {
  if (!std::isfinite(ratio) || ratio <= 0) ratio = 1;
  if (!touch || fitWidth <= 0 || fitHeight <= 0) return scaleForDpi(ratio * 96.0);
  // The page in device pixels; f = min(w / fitWidth, h / fitHeight). Each
  // comparison below is made on products, exact for the ratios screens
  // have, so that the three quarters themselves take k.
  const double w = std::max(pageWidth, 0) * ratio, h = std::max(pageHeight, 0) * ratio;
  // The quotient may be rounded across a whole number, so q is checked by multiplying back.
  auto wholeIn = [](double a, int b) {
    double q = std::floor(a / b);
    if ((q + 1) * b <= a) ++q;
    if (q * b > a) --q;
    return q;
  };
  const double k = std::min(wholeIn(w, fitWidth), wholeIn(h, fitHeight));
  // A whole k is kept if it fills three quarters of either side. For a 700 × 900 page and a 400 ×
  // 300 fit, k = 1 fills too little, and f = 1.75 is used.
  if (k >= 1 && (4 * k * fitWidth >= 3 * w || 4 * k * fitHeight >= 3 * h)) return k;
  // Rounding down to steps of 1/1024 keeps the result within the page; the minimum keeps it above
  // zero for an empty page.
  const double f = std::floor(std::min(w / fitWidth, h / fitHeight) * 1024) / 1024;
  return std::max(f, 1.0 / 1024);
}

ui::FrameExtents frameInLayer(const ui::FrameExtents& device, int scale) {
  // Rounds towards positive infinity for both signs: at scale 3, 20 gives 7 and -20 gives -6.
  auto up = [scale](int v) { return v >= 0 ? (v + scale - 1) / scale : -(-v / scale); };
  return {up(device.left), up(device.top), up(device.right), up(device.bottom)};
}

}  // namespace host
