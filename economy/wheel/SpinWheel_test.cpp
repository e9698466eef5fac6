/*
 * Tests the wheel at two levels. The first two tests check the arithmetic alone: the odds of the
 * draw and the turn that must stop on the drawn segment. The screen tests then tap through real
 * spins on a test phone, following the prize from owed to paid and through a restart. As the draw
 * is random, they read the prize from itemNumber and compare holdings before and after instead of
 * expecting a fixed reward.
 */
#include <gtest/gtest.h>

#include <array>

#include "economy/EconomyHooks.h"
#include "economy/bonuses/DailyRewards.h"
#include "economy/rewards/PendingRewards.h"
#include "economy/rewards/RewardPopupUI.h"
#include "economy/testing/RewardServices.h"
#include "economy/wheel/SpinWheelUI.h"
#include "economy/wheel/WheelSpin.h"

namespace quorrel {
namespace {

TEST(WheelSpinTest, DrawsStayOnTheWheelWithTheTablesOdds) {
  // Each value lies exactly on a limit and so belongs to the range below it: 0.97 gives segment 6,
  // not 4, and 0.25 gives 3, not 5. The two ends, 1 and 0, must also land on a segment.
  const std::pair<float, std::int32_t> bounds[] = {{1.0f, 4}, {0.97f, 6}, {0.94f, 1}, {0.9f, 2}, {0.8f, 7},
                                                   {0.6f, 0}, {0.45f, 5}, {0.25f, 3}, {0.0f, 3}};
  for (const auto& [v, segment] : bounds) EXPECT_EQ(WheelSpin::SegmentFor(v), segment) << v;

  // Indexed by segment and equal to the widths of the ranges: segment 0 owns 0.45 to 0.6, hence
  // 0.15. With 40000 draws the tolerance of 0.01 is 400 hits, more than four standard deviations
  // even for segment 3.
  const std::array<double, 8> odds{0.15, 0.04, 0.10, 0.25, 0.03, 0.20, 0.03, 0.20};
  std::array<int, 8> hits{};
  engine::RandomSource random(5);
  constexpr int kDraws = 40000;
  for (int i = 0; i < kDraws; ++i) {
    const std::int32_t segment = WheelSpin::SegmentFor(random.Value());
    ASSERT_GE(segment, 0);
    ASSERT_LT(segment, WheelSpin::prizeCount);
    ++hits[static_cast<std::size_t>(segment)];
  }
  for (std::size_t s = 0; s < odds.size(); ++s) EXPECT_NEAR(hits[s] / double{kDraws}, odds[s], 0.01) << "segment " << s;
}

TEST(WheelSpinTest, EverySpinTurnsClockwiseAndStopsOnItsSegment) {
  engine::RandomSource random(9);
  for (int i = 0; i < 2000; ++i) {
    // Idle angles run far from zero in both directions.
    const float start = random.Range(-100000.0f, 100000.0f);
    const std::int32_t segment = i % WheelSpin::prizeCount;
    const float target = WheelSpin::TargetAngle(segment, random.Range(0.1f, 0.9f));
    const float turn = WheelSpin::Turn(start, target);
    // The target lies between 1759.5 and 2110.5 and the start in [0, 360), which gives turns from
    // about -1081 to -2160, inside both limits.
    EXPECT_LT(turn, -1080.0f) << "several clockwise turns";
    EXPECT_GT(turn, -2880.0f);
    // Turn drops the fraction of a degree, yet the stop stays in its segment because r keeps it at
    // least 4.5 degrees from either border.
    EXPECT_EQ(WheelSpin::SegmentAt(WheelSpin::Normalised(start) + turn), segment) << start;
  }
}

class SpinWheelScreenTest : public ::testing::Test {
 protected:
  SpinWheelScreenTest() {
    EconomyHooks::Current().showTwoButtonPopup = [this](const TwoButtonPrompt& prompt) { asked.push_back(prompt.title); };
    EconomyHooks::Current().luckyWheelSpinned = [this] { ++spins; };
  }
  SpinWheelUI& Open() {
    SpinWheelUI* wheel = SpinWheelUI::ShowUI();
    EXPECT_NE(wheel, nullptr);
    harness().Advance(0.5);
    return *wheel;
  }
  // The draw may give currency or an item, so the amount held is read from the wallet or the
  // inventory to match.
  std::int32_t Holding(const Prize& prize) {
    if (prize.kind == PrizeKind::Currency) return Global::Balance(prize.currency);
    return InventoryHandler::Instance()->GetItemCount(prize.item);
  }

  testing::RewardPhone phone;
  engine::Harness& harness() { return phone.harness(); }
  std::vector<std::string> asked;
  int spins = 0;
};

TEST_F(SpinWheelScreenTest, TheFreeSpinLandsOnItsPrizeWhichPaysOnceAndLaterSpinsCostCoins) {
  // A new day makes the free spin available, which decides which of the two buttons is shown.
  DailyRewards::StartNewDay();
  SpinWheelUI& wheel = Open();
  EXPECT_NE(harness().Find("Spin"), nullptr);
  EXPECT_EQ(harness().Find("PaidSpin"), nullptr);
  const std::int32_t coins = Global::Coins();
  ASSERT_TRUE(harness().Tap("Spin"));
  harness().Step();
  ASSERT_TRUE(wheel.spinned);
  EXPECT_EQ(spins, 1);
  EXPECT_FALSE(DailyRewards::IsFreeSpinAvailable());
  const Prize prize = WheelSpin::Segments()[static_cast<std::size_t>(wheel.itemNumber)].prize;
  const std::int32_t before = Holding(prize);

  EXPECT_EQ(harness().Find("Close"), nullptr) << "no way out while the wheel turns";
  harness().Advance(3);
  EXPECT_FALSE(wheel.IsClosed());
  EXPECT_EQ(RewardPopupUI::Instance(), nullptr);
  // Seven seconds in all, past the 6 s turn and the 0.5 s delay, so the popup must be up by now.
  harness().Advance(4);
  EXPECT_EQ(WheelSpin::SegmentAt(wheel.wheel->Rect().localRotation), wheel.itemNumber) << "the pointer shows the prize";
  ASSERT_NE(RewardPopupUI::Instance(), nullptr);
  EXPECT_EQ(Holding(prize), before) << "paid when the popup closes";
  RewardPopupUI::Instance()->Collect();
  harness().Step(2);
  EXPECT_EQ(Holding(prize), before + prize.amount);
  // The free spin costs nothing, so coins change only if the prize itself is coins.
  EXPECT_EQ(Global::Coins(), prize.kind == PrizeKind::Currency && prize.currency == CurrencyType::Coins ? coins + prize.amount : coins);

  EXPECT_EQ(harness().Find("Spin"), nullptr);
  ASSERT_NE(harness().Find("PaidSpin"), nullptr);
  // 150 is below the price of 200, so the tap must only ask; with 250 the spin starts and leaves
  // 50 at once, before any prize is paid.
  Global::SetBalance(CurrencyType::Coins, 150);
  ASSERT_TRUE(harness().Tap("PaidSpin"));
  harness().Step();
  EXPECT_EQ(asked, std::vector<std::string>{"NOT ENOUGH COINS"});
  EXPECT_FALSE(wheel.spinned);
  EXPECT_EQ(Global::Coins(), 150);
  Global::SetBalance(CurrencyType::Coins, 250);
  ASSERT_TRUE(harness().Tap("PaidSpin"));
  harness().Step();
  EXPECT_TRUE(wheel.spinned);
  EXPECT_EQ(Global::Coins(), 50);
  EXPECT_EQ(spins, 2);
}

TEST_F(SpinWheelScreenTest, ASpinCutShortByAKillIsOwedAfterTheRestart) {
  DailyRewards::StartNewDay();
  SpinWheelUI& wheel = Open();
  ASSERT_TRUE(harness().Tap("Spin"));
  // Two seconds into the six, so the wheel is still turning and no popup has presented the prize.
  harness().Advance(2);
  // Copied before the restart, since wheel refers to a screen of the session that is about to end.
  const Prize prize = WheelSpin::Segments()[static_cast<std::size_t>(wheel.itemNumber)].prize;
  phone.Restart();
  EXPECT_FALSE(DailyRewards::IsFreeSpinAvailable()) << "the spin was used";
  const auto owed = PendingRewards::All();
  ASSERT_EQ(owed.size(), 1u);
  EXPECT_EQ(owed[0].prize, prize) << "and its prize is still owed";
}

}  // namespace
}  // namespace quorrel
