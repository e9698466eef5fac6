/*
 * Turns a time point into HTTP date text through gmtime_r, which gives UTC whatever the process's
 * time zone and fills the caller's own struct, so concurrent calls share nothing.
 */
#include "server/cloud/api/HttpDate.h"

#include <array>
#include <cstdio>
#include <ctime>

namespace cloud {

std::string FormatHttpDate(std::chrono::system_clock::time_point when) {
  // Names spelled out here, never taken from the locale.
  static constexpr std::array<const char*, 7> kDays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[40];
  // tm counts weekdays and months from 0 and years from 1900: tm_mon 11 picks "Dec" and tm_year
  // 126 prints 2026.
  std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d GMT", kDays[static_cast<std::size_t>(utc.tm_wday)],
                utc.tm_mday, kMonths[static_cast<std::size_t>(utc.tm_mon)], utc.tm_year + 1900, utc.tm_hour, utc.tm_min,
                utc.tm_sec);
  return text;
}

}  // namespace cloud
