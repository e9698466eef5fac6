/*
 * Checks the pay rules without a table or a screen. Seeded random sources make the draws
 * repeatable, and a twin source with the same seed supplies the expected draw.
 */
#include "shell/match/MatchEarnings.h"

#include <cmath>

#include <gtest/gtest.h>

namespace quorrel {
namespace {

TEST(MatchEarningsTest, WinCoinsFollowThePointsWithAFloorOfOneAndACapOfTen) {
  struct Case {
    std::int32_t points, coins;
  };
  // The values sit on both sides of each step: 39 / 20 is 1 and 40 / 20 is 2, while 199 gives 9
  // and 200 reaches the cap.
  for (const Case c : {Case{100, 5}, {30, 1}, {39, 1}, {40, 2}, {199, 9}, {200, 10}, {500, 10}, {0, 1}}) {
    engine::RandomSource random(3);
    EXPECT_EQ(WinEarnings(c.points, 1, random).coins, c.coins) << c.points << " points";
  }
}

TEST(MatchEarningsTest, WinCashIsTheDrawTimesThePointsThenTheMultiplierFractionsDropped) {
  for (const std::uint64_t seed : {1u, 2u, 77u, 1234u}) {
    engine::RandomSource draws(seed), twin(seed);
    const auto r = static_cast<double>(twin.Range(0.9f, 1.1f));
    const auto base = static_cast<std::int32_t>(std::floor(r * 100));
    const MatchEarnings plain = WinEarnings(100, 1, draws);
    EXPECT_EQ(plain.cash, base) << "seed " << seed;
    EXPECT_GE(plain.cash, 90);
    EXPECT_LE(plain.cash, 110);

    engine::RandomSource again(seed);
    // The base is already whole when the card applies: 97.9 becomes 97, and 97 times 1.5 pays 145,
    // where 97.9 times 1.5 would have paid 146.
    EXPECT_EQ(WinEarnings(100, 1.5, again).cash, static_cast<std::int32_t>(std::floor(base * 1.5)))
        << "the cash card multiplies the base cash";
  }
  engine::RandomSource random(9), twin(9);
  EXPECT_EQ(WinEarnings(100, 0, random).cash, WinEarnings(100, 1, twin).cash) << "a multiplier of 0 counts as none";
}

TEST(MatchEarningsTest, AdvertPaysFiveTimesAWinAndADrawAfterALoss) {
  engine::RandomSource random(5);
  EXPECT_EQ(AdvertEarnings({.cash = 97, .coins = 5}, random), (MatchEarnings{.cash = 485, .coins = 25}));
  for (std::uint64_t seed = 1; seed <= 200; ++seed) {
    engine::RandomSource draws(seed);
    // Empty earnings have no coins and so take the path of a loss. Its upper bounds are exclusive,
    // hence at most 39 tens of cash and 24 coins.
    const MatchEarnings extra = AdvertEarnings({}, draws);
    ASSERT_GE(extra.cash, 200);
    ASSERT_LE(extra.cash, 390);
    ASSERT_EQ(extra.cash % 10, 0);
    ASSERT_GE(extra.coins, 10);
    ASSERT_LE(extra.coins, 24);
  }
}

TEST(MatchEarningsTest, ExperienceIsThePointsTimesTheExperienceCard) {
  EXPECT_EQ(MatchExperience(160, 1), 160);
  // 53 times 1.5 is 79.5, and the fraction is dropped.
  EXPECT_EQ(MatchExperience(53, 1.5), 79);
  EXPECT_EQ(MatchExperience(53, -2), 53) << "a card value that is not positive counts as none";
  EXPECT_EQ(MatchExperience(-4, 1), 0);
}

}  // namespace
}  // namespace quorrel
