/*
 * Checks week ids around year ends, where the week's year and the date's year can differ, and the
 * day change at UTC midnight.
 */
#include "common/LeaderboardPeriods.h"

#include <gtest/gtest.h>

namespace common {
namespace {

using namespace std::chrono;

// For 30 December 2024, week 1 began on 1 January 2024; 364 days later is 52 full weeks, so the
// number is 53.
TEST(LeaderboardPeriodsTest, WeekIdsAcrossYearEdges) {
  struct Case {
    year_month_day date;
    std::string week;
  };
  const Case cases[] = {
      {2024y / December / 30, "202453"},  // Monday of a week that is mostly 2025: never wraps to 1
      {2024y / December / 29, "202452"},  {2025y / January / 1, "202501"},
      {2021y / January / 1, "202053"},    // before week 1: the last week of 2020
      {2021y / January / 3, "202053"},    {2021y / January / 4, "202101"},
      {2022y / January / 1, "202152"},    {2022y / January / 2, "202152"},
      {2016y / January / 3, "201553"},    {2027y / January / 1, "202653"},
      {2026y / December / 31, "202653"},  {2020y / December / 31, "202053"},
      {2024y / March / 5, "202410"},      {2025y / December / 29, "202553"},
  };
  for (const auto& c : cases) {
    // The day id names the failing date in the message.
    EXPECT_EQ(WeekPeriodId(c.date), c.week) << DayPeriodId(c.date);
  }
}

TEST(LeaderboardPeriodsTest, DayIdsAndUtcMidnight) {
  EXPECT_EQ(DayPeriodId(2024y / March / 5), "20240305");
  const std::int64_t midnight = 1735516800000;  // 2024-12-30 00:00:00 UTC
  // One millisecond before midnight must still be the previous day.
  EXPECT_EQ(DayPeriodId(UtcDate(midnight - 1)), "20241229");
  EXPECT_EQ(DayPeriodId(UtcDate(midnight)), "20241230");
  EXPECT_EQ(WeekPeriodId(UtcDate(midnight)), "202453");
}

}  // namespace
}  // namespace common
