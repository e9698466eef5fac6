// The seven-day bonus over a run of server days: the once-a-day check re-arms the dispensers only
// when the server's UTC date moves on, so repeated and earlier dates (a phone whose clock was set
// back, a second answer of the same day) offer nothing new and pay nothing twice.
#include <gtest/gtest.h>

#include <vector>

#include "economy/bonuses/DailyRewards.h"
#include "accounts/time/ServerDataTimeHandler.h"
#include "economy/testing/PlayerServices.h"

namespace quorrel {
namespace {

TEST(DailyStreakTest, TheBonusFollowsTheServersDaysOnly) {
  engine::Harness harness;
  engine::DeviceScope scope(harness.device());
  PlayerServices::Start(harness);
  struct Day {
    const char* serverDate;
    bool newDay;
    bool collects;
    std::int32_t offered;  // today's index after the check
  };
  const std::vector<Day> days{
      {"Mon, 04 Mar 2024 09:00:00 GMT", true, true, 0},
      {"Mon, 04 Mar 2024 22:00:00 GMT", false, true, 0},   // the same day again: collected already
      {"Tue, 05 Mar 2024 08:00:00 GMT", true, true, 1},
      {"Wed, 06 Mar 2024 08:00:00 GMT", true, false, 2},  // opened, not collected
      {"Fri, 08 Mar 2024 08:00:00 GMT", true, true, 2},   // a day missed: the cycle waits
      {"Thu, 07 Mar 2024 08:00:00 GMT", false, true, 2},  // an earlier date: nothing new
      {"Sat, 09 Mar 2024 00:00:01 GMT", true, true, 3},
  };
  std::int32_t paidDays = 0;
  for (std::size_t i = 0; i < days.size(); ++i) {
    const Day& day = days[i];
    ServerDataTimeHandler clock{[] { return 0.0; }};
    ASSERT_TRUE(clock.TakeAnswerDate(day.serverDate));
    const bool newDay = clock.IsNewDay(i == 0);
    EXPECT_EQ(newDay, day.newDay) << day.serverDate;
    if (newDay) DailyRewards::StartNewDay();
    EXPECT_EQ(DailyRewards::TodayBonusDay(), day.offered) << day.serverDate;
    if (day.collects && DailyRewards::CollectBonus()) ++paidDays;
    EXPECT_FALSE(DailyRewards::IsTodayBonusPending() && day.collects) << day.serverDate;
  }
  EXPECT_EQ(paidDays, 4) << "one payment per server day collected";
  EXPECT_EQ(DailyRewards::LastCollectedBonusDay(), 3);
}

}  // namespace
}  // namespace quorrel
