#include "common/StringFormatMethods.h"

#include <cstdio>

namespace quorrel {

std::string StringFormatMethods::GetFormattedStringOfGivenSeconds(std::int64_t seconds) {
  if (seconds < 0) seconds = 0;
  const long long hours = seconds / 3600;
  const long long minutes = (seconds % 3600) / 60;
  const long long rest = seconds % 60;
  char text[32];
  if (hours > 0) {
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", hours, minutes, rest);
  } else {
    std::snprintf(text, sizeof text, "%02lld:%02lld", minutes, rest);
  }
  return text;
}

}  // namespace quorrel
