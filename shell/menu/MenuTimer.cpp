#include "shell/menu/MenuTimer.h"

#include <cmath>

#include "common/StringFormatMethods.h"

namespace quorrel {

std::int64_t CountdownSeconds(double secondsLeft, double elapsed) {
  const double left = std::ceil(secondsLeft - elapsed);
  if (!(left > 0)) return 0;  // NaN too
  constexpr double kLongest = 1e12;  // far beyond any period, and safe to convert
  return static_cast<std::int64_t>(left < kLongest ? left : kLongest);
}

std::string CountdownText(std::int64_t seconds) {
  return seconds > 0 ? StringFormatMethods::GetFormattedStringOfGivenSeconds(seconds) : std::string();
}

}  // namespace quorrel
