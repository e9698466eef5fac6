#include "common/StringFormatMethods.h"

#include <cstdio>

namespace quorrel {

std::string StringFormatMethods::CommaFormatted(std::int64_t number) {
  if (number <= 0) return "0";
  const std::string digits = std::to_string(number);
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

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
