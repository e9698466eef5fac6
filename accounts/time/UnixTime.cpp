/*
 * Converts between UTC times and the unsigned millisecond counts of stored stamps, and formats
 * times for the log. Only GetCurrentTimeStamp reads the device clock.
 */
#include "accounts/time/UnixTime.h"

#include <cstdio>

namespace quorrel {

UtcMillis FromUnixTime(std::uint64_t ms) {
  return UtcMillis{std::chrono::milliseconds{static_cast<std::int64_t>(ms)}};
}

std::uint64_t ToUnixTime(UtcMillis date) {
  const auto ms = date.time_since_epoch().count();
  // Without the test, the cast would turn -1 into 18446744073709551615.
  return ms < 0 ? 0 : static_cast<std::uint64_t>(ms);
}

std::uint64_t GetCurrentTimeStamp() {
  return ToUnixTime(std::chrono::floor<std::chrono::milliseconds>(std::chrono::system_clock::now()));
}

std::string FormatUtc(std::chrono::sys_seconds when) {
  // Floor goes to the earlier midnight, so the time of day below is not negative even before 1970.
  const auto days = std::chrono::floor<std::chrono::days>(when);
  const std::chrono::year_month_day date{days};
  const std::chrono::hh_mm_ss time{when - days};
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u %02d:%02d:%02d", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                static_cast<int>(time.seconds().count()));
  return text;
}

}  // namespace quorrel
