#pragma once
// The ids of leaderboard periods, from a UTC date: "YYYYMMDD" for a day, "YYYYWW" for a week.
// Both are fixed width, so comparing two ids of one board as text orders them in time.
#include <chrono>
#include <cstdint>
#include <string>

namespace common {

// The calendar week: Monday first, week 1 holds at least four days of its year; early January
// days before week 1 carry the previous year's last number, and late December never wraps to 1.
int WeekOfYear(std::chrono::year_month_day date);
std::string DayPeriodId(std::chrono::year_month_day date);
// The year written is the date's own, minus one for 1 to 6 January in week 52 or 53.
std::string WeekPeriodId(std::chrono::year_month_day date);
std::chrono::year_month_day UtcDate(std::int64_t msSinceEpoch);

}  // namespace common
