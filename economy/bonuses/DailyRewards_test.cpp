/*
 * Tests the daily rewards against real stored preferences: how the bonus index moves, that a prize
 * is paid once, and how bad stored values are read. Tests compare a snapshot of the player's
 * holdings with an earlier one plus the expected reward. The last test forks a child that is
 * killed at successive steps of a save, then reopens the child's data directory to check that
 * prize and mark were stored together or not at all.
 */
#include "economy/bonuses/DailyRewards.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "accounts/prefs/AppPrefs.h"
#include "engine/core/AtomicFile.h"
#include "economy/testing/PlayerServices.h"
#include "engine/testing/RestartableHarness.h"

namespace quorrel {
namespace {

struct Holdings {
  std::int32_t coins, cash, silver, golden, legendary;
  bool operator==(const Holdings&) const = default;
};

Holdings Held() {
  const InventoryHandler& inventory = *InventoryHandler::Instance();
  return {Global::Coins(), Global::Cash(), inventory.GetItemCount(InventoryHandler::C_SilverScratch),
          inventory.GetItemCount(InventoryHandler::C_GoldenScratch),
          inventory.GetItemCount(InventoryHandler::C_LegendaryScratch)};
}

// Computes the expected holdings independently of the paying code, taking the snapshot by value so
// the caller's copy stays usable as the baseline.
Holdings Plus(Holdings held, const DailyBonusReward& reward) {
  held.coins += reward.coins;
  held.cash += reward.cash;
  for (ItemId card : reward.cards) {
    if (card == InventoryHandler::C_SilverScratch) ++held.silver;
    if (card == InventoryHandler::C_GoldenScratch) ++held.golden;
    if (card == InventoryHandler::C_LegendaryScratch) ++held.legendary;
  }
  return held;
}

class DailyRewardsTest : public ::testing::Test {
 protected:
  engine::RestartableHarness harness;
  // Started from harness, so it must be declared after it.
  PlayerServices services = PlayerServices::Start(*harness);

  void Restart() { services = PlayerServices::Start(harness.Restart()); }
};

TEST_F(DailyRewardsTest, TheCycleAdvancesOnlyByCollectingAndWrapsAfterDaySeven) {
  // Each server day: whether the player collects, and the index offered that day.
  struct Day {
    bool collects;
    std::int32_t offered;
  };
  // The index stays at 0 until the first collection. Collecting index 6 makes the next day offer 0
  // again, and collecting that one makes the last day offer 1.
  const std::vector<Day> days{{false, 0}, {false, 0}, {true, 0}, {true, 1}, {false, 2}, {true, 2}, {true, 3},
                              {true, 4},  {true, 5},  {true, 6}, {true, 0}, {false, 1}};
  for (std::size_t i = 0; i < days.size(); ++i) {
    DailyRewards::StartNewDay();
    ASSERT_EQ(DailyRewards::TodayBonusDay(), days[i].offered) << "day " << i;
    EXPECT_TRUE(DailyRewards::IsTodayBonusPending()) << "day " << i;
    const Holdings before = Held();
    if (days[i].collects) {
      ASSERT_TRUE(DailyRewards::CollectBonus()) << "day " << i;
      // The expected reward comes from the table's offered index, so paying a neighbouring day
      // would show up here.
      EXPECT_EQ(Held(), Plus(before, DailyRewards::BonusCycle()[static_cast<std::size_t>(days[i].offered)]))
          << "day " << i;
      EXPECT_FALSE(DailyRewards::IsTodayBonusPending()) << "day " << i;
    }
  }
}

TEST_F(DailyRewardsTest, TheButtonsShowThePastTodayAndTheDaysToCome) {
  DailyRewards::StartNewDay();
  ASSERT_TRUE(DailyRewards::CollectBonus());
  // Index 0 is behind today, 1 is today and 2 is ahead, which covers the three button states in
  // one pass.
  DailyRewards::StartNewDay();  // today is day 2 (index 1)
  const std::vector<CollectButton> pending{CollectButton::Collected, CollectButton::Collect, CollectButton::WaitForIt};
  for (std::int32_t i = 0; i < 3; ++i) EXPECT_EQ(DailyRewards::BonusButton(i), pending[static_cast<std::size_t>(i)]);
  ASSERT_TRUE(DailyRewards::CollectBonus());
  EXPECT_EQ(DailyRewards::BonusButton(1), CollectButton::Collected);
  EXPECT_EQ(DailyRewards::BonusButton(6), CollectButton::WaitForIt);
}

TEST_F(DailyRewardsTest, EachRewardPaysOnceHoweverOftenItIsCollected) {
  // Before any server day nothing is offered.
  EXPECT_FALSE(DailyRewards::CollectBonus());
  EXPECT_FALSE(DailyRewards::CollectGift());
  EXPECT_FALSE(DailyRewards::UseFreeSpin());
  EXPECT_EQ(DailyRewards::GiftButton(), CollectButton::WaitForIt);

  DailyRewards::StartNewDay();
  const Holdings start = Held();
  EXPECT_TRUE(DailyRewards::CollectBonus());
  EXPECT_FALSE(DailyRewards::CollectBonus());  // a second tap, or a second bonus screen
  EXPECT_TRUE(DailyRewards::CollectGift());
  EXPECT_FALSE(DailyRewards::CollectGift());
  EXPECT_EQ(DailyRewards::GiftButton(), CollectButton::Collected);
  EXPECT_TRUE(DailyRewards::UseFreeSpin());
  EXPECT_FALSE(DailyRewards::UseFreeSpin());
  // Bonus day 0 and the gift together add 6,000 cash, 500 coins and one card of each kind; a
  // double payment of either would break the equality.
  EXPECT_EQ(Held(), Plus(Plus(start, DailyRewards::BonusCycle()[0]), DailyRewards::Gift()));

  // Collected stays collected across a restart.
  Restart();
  EXPECT_FALSE(DailyRewards::CollectBonus());
  EXPECT_FALSE(DailyRewards::CollectGift());
  EXPECT_FALSE(DailyRewards::IsFreeSpinAvailable());
  EXPECT_EQ(Held(), Plus(Plus(start, DailyRewards::BonusCycle()[0]), DailyRewards::Gift()));
}

TEST_F(DailyRewardsTest, MalformedStoredStateFallsBackToNothingCollectedWithALogLine) {
  // All three values lie outside their ranges: the days allow -1 to 6, the gift 0 to 2. They read
  // as -1, -1 and waiting, so neither collection may pay.
  AppPrefs::SetInt(DailyRewards::kTodayBonusDayKey, 9);
  AppPrefs::SetInt(DailyRewards::kLastCollectedBonusDayKey, -40);
  AppPrefs::SetInt(DailyRewards::kDailyGiftKey, 7);
  const Holdings start = Held();
  EXPECT_FALSE(DailyRewards::CollectBonus());
  EXPECT_FALSE(DailyRewards::CollectGift());
  EXPECT_EQ(Held(), start);
  EXPECT_TRUE(harness->device().GetLog().Contains("Stored TodayBonusDay 9 is out of range"));
  EXPECT_TRUE(harness->device().GetLog().Contains("Stored DailyGiftReward 7 is out of range"));

  // A new day recovers from the bad values: the stored -40 is read as -1, so today becomes 0, and
  // the gift key is overwritten with available.
  DailyRewards::StartNewDay();
  EXPECT_EQ(DailyRewards::TodayBonusDay(), 0);
  EXPECT_TRUE(DailyRewards::CollectGift());
}

// A child collects the gift and is killed at the Kth step of its save (file writes in chunks).
std::size_t killAtEvent = 0;
// Reset in the child just before its collection, so it counts only the steps of that save.
std::size_t eventsSoFar = 0;

// Called by the file writer at each step. The counter is compared before it is incremented, so
// killAtEvent 0 dies at the very first step. Capping a write at 256 bytes splits a larger file
// into several steps and so gives more places to be killed.
std::size_t KillAtChosenEvent(engine::AtomicWriteStep step, const std::filesystem::path&, std::size_t, std::size_t size) {
  if (eventsSoFar++ == killAtEvent) ::kill(::getpid(), SIGKILL);
  return step == engine::AtomicWriteStep::Write ? std::min<std::size_t>(size, 256) : size;
}

TEST_F(DailyRewardsTest, AGiftCollectionKilledAtAnyStepIsPaidAndMarkedOrNeither) {
  DailyRewards::StartNewDay();
  const Holdings start = Held();
  const auto dir = harness->DataDir();
  const auto runDir = dir.string() + "-run";
  int unpaid = 0;
  // Each round kills one step later than the last. The loop ends when the chosen step lies beyond
  // the save, because the child then finishes by itself.
  for (std::size_t event = 0;; ++event) {
    ASSERT_LT(event, 400u) << "the collection never completed";
    // Every round starts from a fresh copy of the armed state; otherwise a gift collected in one
    // round would be gone in the next.
    std::filesystem::remove_all(runDir);
    std::filesystem::copy(dir, runDir, std::filesystem::copy_options::recursive);
    const pid_t child = ::fork();
    if (child == 0) {
      engine::Harness childHarness{{.dataDir = runDir}};
      engine::DeviceScope childScope(childHarness.device());
      PlayerServices::Start(childHarness);
      // Set after the services have started, so that any file writes of the startup are not
      // counted or killed.
      killAtEvent = event;
      eventsSoFar = 0;
      engine::SetAtomicWriteObserver(&KillAtChosenEvent);
      ::_exit(DailyRewards::CollectGift() ? 0 : 2);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // SIGKILL cannot be caught, so the child runs no cleanup and leaves its files as they were at
    // that step.
    const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    // The child exits with 2 when CollectGift refuses, which fails here instead of passing for a
    // completed save.
    ASSERT_TRUE(killed || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << "at event " << event;

    engine::Harness restarted{{.dataDir = runDir}};
    engine::DeviceScope restartedScope(restarted.device());
    PlayerServices::Start(restarted);
    const bool marked = DailyRewards::GiftState() == DailyRewards::kGiftCollected;
    // The stored mark decides which holdings are right: marked without the prize fails, and so
    // does the prize without the mark.
    ASSERT_EQ(Held(), marked ? Plus(start, DailyRewards::Gift()) : start) << "at event " << event;
    if (!killed) {
      EXPECT_TRUE(marked);
      break;
    }
    if (!marked) {
      ++unpaid;
      // The unpaid gift is still offered, and pays once.
      ASSERT_TRUE(DailyRewards::CollectGift()) << "at event " << event;
      EXPECT_EQ(Held(), Plus(start, DailyRewards::Gift()));
    }
  }
  std::filesystem::remove_all(runDir);
  // Proves that some kills landed before the save took effect; without one, the unpaid branch
  // would never have been tested.
  EXPECT_GT(unpaid, 0);
}

}  // namespace
}  // namespace quorrel
