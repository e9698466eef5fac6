/*
 * Runs the count-down functions and the midnight calculation on fixed values, with no menu or
 * device.
 */
#include "shell/menu/MenuTimer.h"

#include <chrono>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "shell/menu/ServerClock.h"

namespace quorrel {
namespace {

TEST(MenuTimer, ShowsWholeSecondsRoundedUpAndBlankOnceNothingIsLeft) {
  const struct {
    double left, elapsed;
    const char* shown;
  } cases[] = {
      {3725, 0, "01:02:05"},
      {59, 0, "00:59"},
      {3600, 0, "01:00:00"},
      {59.2, 0, "01:00"},  // rounded up
      {60, 0.5, "01:00"},
      {60, 1, "00:59"},
      {1, 0.999, "00:01"},
      {1, 1, ""},
      {0, 0, ""},
      {10, 25, ""},
      {std::numeric_limits<double>::quiet_NaN(), 0, ""},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(std::to_string(entry.left) + " - " + std::to_string(entry.elapsed));
    // Rounding comes first and formatting second: 59.2 becomes 60 and then 01:00, while 10 - 25
    // becomes 0 and then blank.
    EXPECT_EQ(CountdownText(CountdownSeconds(entry.left, entry.elapsed)), entry.shown);
  }
}

TEST(MenuTimer, TheGiftCountsToTheNextUtcMidnight) {
  using namespace std::chrono;
  const sys_seconds midnight{sys_days{2024y / 2 / 29}};
  // Midnight itself counts to the following one, a full 86400 s and not 0.
  EXPECT_EQ(ServerClock::SecondsToNextMidnight(midnight), 86400);
  EXPECT_EQ(ServerClock::SecondsToNextMidnight(midnight + 23h + 59min + 59s), 1);
  EXPECT_EQ(ServerClock::SecondsToNextMidnight(midnight - 1s), 1);
}

}  // namespace
}  // namespace quorrel
