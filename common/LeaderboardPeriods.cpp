/*
 * Turns a UTC date into sortable period ids by counting whole weeks from the Monday that starts
 * week 1.
 */
#include "common/LeaderboardPeriods.h"

#include <cstdio>

namespace common {

namespace {

using std::chrono::days;
using std::chrono::sys_days;

sys_days FirstMondayOfWeekOne(std::chrono::year year) {
  // Week 1 always contains 4 January, so its Monday is found from there. In 2025 the 4th is a
  // Saturday (6), and going back 5 days gives 30 December 2024.
  const sys_days fourth{year / std::chrono::January / 4};
  return fourth - days{std::chrono::weekday{fourth}.iso_encoding() - 1};
}

}  // namespace

int WeekOfYear(std::chrono::year_month_day date) {
  const sys_days day{date};
  sys_days start = FirstMondayOfWeekOne(date.year());
  // 1 January 2021 precedes 4 January, so it counts from 30 December 2019: 368 days, 52 full
  // weeks, week 53.
  if (day < start) start = FirstMondayOfWeekOne(date.year() - std::chrono::years{1});
  return static_cast<int>((day - start).count() / 7) + 1;
}

std::string DayPeriodId(std::chrono::year_month_day date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d%02u%02u", static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                static_cast<unsigned>(date.day()));
  return text;
}

std::string WeekPeriodId(std::chrono::year_month_day date) {
  const int week = WeekOfYear(date);
  int year = static_cast<int>(date.year());
  if (week >= 52 && date.month() == std::chrono::January && date.day() < std::chrono::day{7}) --year;
  char text[16];
  std::snprintf(text, sizeof text, "%04d%02d", year, week);
  return text;
}

std::chrono::year_month_day UtcDate(std::int64_t msSinceEpoch) {
  const std::chrono::sys_time<std::chrono::milliseconds> time{std::chrono::milliseconds{msSinceEpoch}};
  // floor rounds towards the past, so -1 ms is 31 December 1969, not 1 January 1970.
  return std::chrono::year_month_day{std::chrono::floor<days>(time)};
}

}  // namespace common
