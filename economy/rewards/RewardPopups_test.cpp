/*
 * Checks that an owed prize is paid exactly once, through the popups, across restarts and under
 * kills. The fixture runs a simulated phone whose harness advances frames and taps buttons, and
 * Restart stands for the app being killed and opened again. Other tests feed PendingRewards bad or
 * older stored lists and sample the game-winner draw. The last one forks real child processes that
 * die in the middle of a save, then reads back what they left on disk.
 */
#include "economy/rewards/RewardPopups.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "accounts/prefs/AppPrefs.h"
#include "economy/rewards/PendingRewards.h"
#include "economy/rewards/PrizeDraws.h"
#include "economy/rewards/RewardPopupUI.h"
#include "economy/testing/RewardServices.h"
#include "engine/core/AtomicFile.h"
#include "engine/ui/Text.h"

namespace quorrel {
namespace {

std::int32_t Legendary() { return InventoryHandler::Instance()->GetItemCount(InventoryHandler::C_LegendaryScratch); }

class RewardPopupsTest : public ::testing::Test {
 protected:
  testing::RewardPhone phone;
  engine::Harness& harness() { return phone.harness(); }
  void CloseShownPopup() {
    ASSERT_NE(RewardPopupUI::Instance(), nullptr);
    // Half a second outlasts the popup's 0.3 s scale-in, so the tap meets a popup at full size.
    harness().Advance(0.5);
    ASSERT_TRUE(harness().Tap("Close"));
    harness().Step(2);
  }
};

// Two offers are made back to back, so the second must wait in the queue. The first popup is
// closed by a tap and the second by calling Collect twice, which covers both ways of paying and
// the guard against paying twice.
TEST_F(RewardPopupsTest, APopupPaysItsPrizeOnceWhenClosedAndTheNextWaitsForIt) {
  const std::int32_t coins = Global::Coins();
  const std::int32_t legendary = Legendary();
  const std::int64_t levelUp = RewardPopups::OfferLevelUp(7);
  const std::int64_t coinsPrize = RewardPopups::OfferCurrency(CurrencyType::Coins, 500, "Wow! Here's your reward.");
  harness().Step();
  ASSERT_NE(RewardPopupUI::Instance(), nullptr);
  EXPECT_EQ(RewardPopupUI::Instance()->Ticket(), levelUp) << "one popup at a time, in order";
  engine::GameObject* shown = harness().Find("Description");
  const engine::Text* description = shown ? shown->GetComponent<engine::Text>() : nullptr;
  ASSERT_NE(description, nullptr);
  EXPECT_EQ(description->text, RewardPopups::LevelUpText(7));
  EXPECT_EQ(Global::Coins(), coins) << "nothing is paid before Close";

  CloseShownPopup();
  EXPECT_EQ(Legendary(), legendary + 1);
  EXPECT_TRUE(RewardPopups::IsSettled(levelUp));
  ASSERT_NE(RewardPopupUI::Instance(), nullptr);
  EXPECT_EQ(RewardPopupUI::Instance()->Ticket(), coinsPrize);
  RewardPopupUI::Instance()->Collect();
  RewardPopupUI::Instance()->Collect();  // a second tap in the same frame
  harness().Step(2);
  EXPECT_EQ(Global::Coins(), coins + 500);
  EXPECT_EQ(Legendary(), legendary + 1);
  EXPECT_TRUE(PendingRewards::All().empty());
}

// The first restart loses the popup but not the debt, so the balance is unchanged and PresentOwed
// brings the prize back. The second restart, after payment, shows that the payment and the removal
// of the debt were both stored.
TEST_F(RewardPopupsTest, APrizeWhosePopupNeverClosedIsShownAgainAfterARestartAndPaidOnce) {
  const std::int32_t cash = Global::Cash();
  RewardPopups::OfferCurrency(CurrencyType::Cash, 2000, "Amazing! Here's your reward.");
  harness().Step();
  phone.Restart();  // killed with the popup up
  EXPECT_EQ(Global::Cash(), cash);
  RewardPopups::PresentOwed();
  RewardPopups::PresentOwed();  // asked twice, shown once
  harness().Step();
  CloseShownPopup();
  EXPECT_EQ(Global::Cash(), cash + 2000);
  EXPECT_EQ(RewardPopupUI::Instance(), nullptr);
  phone.Restart();
  RewardPopups::PresentOwed();
  harness().Step();
  EXPECT_EQ(RewardPopupUI::Instance(), nullptr);
  EXPECT_EQ(Global::Cash(), cash + 2000);
}

TEST_F(RewardPopupsTest, MalformedOwedPrizesAreDroppedWithALogLine) {
  // Of the seven entries only the first and the last survive. The others have currency 9, a ticket
  // that is not a number, a negative amount, ticket 1 for a second time, and a bare string in
  // place of an object.
  AppPrefs::SetString(PendingRewards::kPrefsKey,
                      R"([{"T":"1","P":"c:2:500"},{"T":"2","P":"c:9:5"},{"T":"x","P":"i:76:1"},{"T":"3","P":"c:2:-4"},)"
                      R"({"T":"1","P":"m:3"},"junk",{"T":"4","P":"e:2"}])");
  const auto owed = PendingRewards::All();
  ASSERT_EQ(owed.size(), 2u);
  EXPECT_EQ(owed[0].prize, Prize::Currency(CurrencyType::Coins, 500));
  EXPECT_EQ(owed[1].prize, (Prize{.kind = PrizeKind::Emoticon, .id = 2}));
  EXPECT_TRUE(harness().device().GetLog().Contains("is malformed; dropped"));
  // Text that does not parse at all yields an empty list rather than an error.
  AppPrefs::SetString(PendingRewards::kPrefsKey, "{not json");
  EXPECT_TRUE(PendingRewards::All().empty());
}

TEST_F(RewardPopupsTest, OwedPrizesAreABlockOfTheUserDataAndAnOlderStoredListIsKept) {
  EXPECT_EQ(PendingRewards::GetOwedData(UserData::object())["OP"], UserData::array()) << "none owed is written too";
  const std::int64_t ticket = PendingRewards::Owe(Prize::Currency(CurrencyType::Cash, 300), "Here.");
  const UserData data = ProfileHandler::Instance()->GetFullUserData();
  ASSERT_TRUE(data.contains("OP")) << data.dump();
  ASSERT_EQ(data["OP"].size(), 1u);

  // A block of the wrong type clears the debts and logs it. Setting the good copy taken above
  // brings the same ticket back, so the round trip keeps ticket numbers.
  const UserData notAList = {{"OP", "c:2:5"}};
  PendingRewards::SetOwedData(&notAList);
  EXPECT_TRUE(PendingRewards::All().empty());
  EXPECT_TRUE(harness().device().GetLog().Contains("are not a list; none owed"));
  PendingRewards::SetOwedData(&data);
  EXPECT_TRUE(PendingRewards::IsOwed(ticket));

  // Writes the list straight to the preferences and flushes it, so that only the start-up path can
  // be what reads it.
  AppPrefs::SetString(PendingRewards::kPrefsKey, R"([{"T":"7","P":"c:1:40","D":"Kept."}])");
  ASSERT_TRUE(AppPrefs::Flush());
  phone.Restart();
  ASSERT_TRUE(PendingRewards::IsOwed(7)) << "the list kept before the debts were synced is read at start";
  EXPECT_EQ(PendingRewards::Find(7)->description, "Kept.");
}

TEST_F(RewardPopupsTest, GameWinnerDrawsStayInTheTableAndReachEveryKind) {
  // Boundaries: strict comparisons, so a value on a bound belongs to the kind below it.
  const std::pair<float, PrizeKind> bounds[] = {{1.0f, PrizeKind::Item},      {0.3001f, PrizeKind::Item},
                                                {0.3f, PrizeKind::ChatMessage}, {0.2f, PrizeKind::Avatar},
                                                {0.1f, PrizeKind::DeckBack},    {0.05f, PrizeKind::Emoticon},
                                                {0.0f, PrizeKind::Emoticon}};
  for (const auto& [v, kind] : bounds) EXPECT_EQ(GameWinnerPrizeFor(v).kind, kind) << v;

  std::map<PrizeKind, int> kinds;
  std::map<ItemId, int> items;
  // The fixed seed makes the 20000 draws repeatable, so the share checks below cannot fail by
  // chance from run to run.
  engine::RandomSource random(17);
  for (int i = 0; i < 20000; ++i) {
    const Prize prize = DrawGameWinnerPrize(random);
    ++kinds[prize.kind];
    if (prize.kind == PrizeKind::Item) {
      ++items[prize.item];
      EXPECT_TRUE(prize.item == InventoryHandler::C_Room || prize.item == InventoryHandler::C_SilverScratch ||
                  prize.item == InventoryHandler::C_GoldenScratch || prize.item == InventoryHandler::C_LegendaryScratch)
          << "item " << prize.ToText();
    } else {
      EXPECT_TRUE(PrizeLook(prize).has_value()) << prize.ToText() << " is not in its catalogue";
    }
  }
  EXPECT_EQ(kinds.size(), 5u);
  EXPECT_EQ(items.size(), 4u) << "room, silver, golden and legendary cards all drop";
  // Values above 0.3 give an item, hence a share of 0.7. With 20000 draws the standard deviation
  // is about 0.003, so a tolerance of 0.02 leaves wide room while still catching a moved bound.
  EXPECT_NEAR(kinds[PrizeKind::Item] / 20000.0, 0.7, 0.02);
  EXPECT_NEAR(items[InventoryHandler::C_LegendaryScratch] / 20000.0, 0.1, 0.01);
}

// A child collects an owed prize and is killed at the Kth step of its save.
std::size_t killAtEvent = 0;
// Counts the save steps seen so far in the child; the step whose index equals killAtEvent is the
// one it dies at, so 0 means the very first.
std::size_t eventsSoFar = 0;

// Called at each step of an atomic write. The returned size caps a write at 256 bytes, so a longer
// file takes several write steps and a kill can land in the middle of it.
std::size_t KillAtChosenEvent(engine::AtomicWriteStep step, const std::filesystem::path&, std::size_t, std::size_t size) {
  if (eventsSoFar++ == killAtEvent) ::kill(::getpid(), SIGKILL);
  return step == engine::AtomicWriteStep::Write ? std::min<std::size_t>(size, 256) : size;
}

// Runs the same collection again and again, killing it one step later each time, until a run
// finishes unharmed. After each run the stored state must show either the debt and the old
// balance, or no debt and 500 coins more.
TEST_F(RewardPopupsTest, ACollectionKilledAtAnyStepLeavesThePrizeOwedOrPaidNeverBoth) {
  const std::int64_t ticket = RewardPopups::OfferCurrency(CurrencyType::Coins, 500, "");
  const std::int32_t coins = Global::Coins();
  const auto dir = harness().DataDir();
  const auto runDir = dir.string() + "-run";
  int owedAfterKill = 0;
  for (std::size_t event = 0;; ++event) {
    ASSERT_LT(event, 400u) << "the collection never completed";
    std::filesystem::remove_all(runDir);
    // Each round starts from a fresh copy in which the prize is still owed, so one round's damage
    // cannot leak into the next.
    std::filesystem::copy(dir, runDir, std::filesystem::copy_options::recursive);
    // A separate process is needed because SIGKILL ends it without running destructors or flushing
    // anything, while the parent lives on to inspect the files.
    const pid_t child = ::fork();
    if (child == 0) {
      engine::Harness childHarness{{.dataDir = runDir}};
      engine::DeviceScope childScope(childHarness.device());
      testing::StartRewardServices(childHarness);
      killAtEvent = event;
      eventsSoFar = 0;
      // Installed after the services have started, so event 0 is the first step of the payment and
      // not of a start-up write.
      engine::SetAtomicWriteObserver(&KillAtChosenEvent);
      ::_exit(PendingRewards::Pay(ticket) ? 0 : 2);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    // Exit code 2 means that Pay refused the ticket; that or any other ending fails the test
    // instead of passing for a kill.
    ASSERT_TRUE(killed || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << "at event " << event;

    // The parent opens the directory the child left, as the next start of the app would.
    engine::Harness restarted{{.dataDir = runDir}};
    engine::DeviceScope restartedScope(restarted.device());
    testing::StartRewardServices(restarted);
    const bool owed = PendingRewards::IsOwed(ticket);
    ASSERT_EQ(Global::Coins(), owed ? coins : coins + 500) << "at event " << event;
    // The child outlived its chosen event, so the save has no more steps than that and each of
    // them has been tried.
    if (!killed) {
      EXPECT_FALSE(owed);
      break;
    }
    owedAfterKill += owed ? 1 : 0;
  }
  std::filesystem::remove_all(runDir);
  // At least one kill must have come before the payment took hold; otherwise the loop would have
  // proved nothing about interrupted saves.
  EXPECT_GT(owedAfterKill, 0);
}

}  // namespace
}  // namespace quorrel
