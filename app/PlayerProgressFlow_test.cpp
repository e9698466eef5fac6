// The player's progress through the running app, headless: the services made at start, a won and
// a lost single-player match paid, levelled and counted as the game-over screen shows them, with
// the multiplier cards chosen for each match, one save per match end, and everything back after
// the app is closed on the game-over screen and started again on the same data.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>

#include "accounts/prefs/AppPrefs.h"
#include "accounts/profile/ProfileHandler.h"
#include "accounts/statistics/StatsHandler.h"
#include "app/GameSetup.h"
#include "economy/currency/CurrencyScreenUI.h"
#include "economy/inventory/InventoryHandler.h"
#include "economy/inventory/ItemMultipliersHandler.h"
#include "economy/inventory/ItemPurchase.h"
#include "economy/rewards/RewardPopupUI.h"
#include "economy/wallet/Global.h"
#include "engine/testing/Harness.h"
#include "shell/match/GameOverUI.h"
#include "shell/menu/MainMenuUI.h"
#include "shell/menu/TitleBarUI.h"
#include "shell/screens/PopupUI.h"
#include "table/cards/PseudoRandom.h"
#include "table/match/GameController.h"
#include "table/match/MatchObserver.h"
#include "table/players/Player.h"

namespace quorrel {
namespace {

// Deals that the local seat, played by the computer rule through "AutoPlay", wins (with 194
// points) as the first match of a fresh run, and then loses (with 46) as the second.
constexpr std::int32_t kWinningDeal = 1;
constexpr std::int32_t kLosingDeal = 3;

constexpr ItemId kCashCard = u'M';
constexpr ItemId kExperienceCard = u'X';

struct Progress {
  std::int32_t coins = 0;
  std::int32_t cash = 0;
  std::int32_t level = 0;
  std::int32_t exp = 0;
  std::int32_t played = 0;
  std::int32_t won = 0;
  friend bool operator==(const Progress&, const Progress&) = default;
};

void PrintTo(const Progress& p, std::ostream* out) {
  *out << p.coins << " coins, " << p.cash << " cash, level " << p.level << " with " << p.exp << " experience, "
       << p.played << " played, " << p.won << " won";
}

Progress Current() {
  const ProfileInfo& profile = ProfileHandler::Instance()->Profile();
  const StatsHandler& stats = *StatsHandler::Instance();
  return {Global::Coins(), Global::Cash(), profile.level, profile.exp, stats.SinglePlayerPlayed, stats.SinglePlayerWon};
}

// The level rule as the game-over screen states it.
void AddByLevelRule(Progress& progress, std::int32_t points) {
  progress.exp += points;
  while (progress.exp > progress.level * 1000) {
    progress.exp -= progress.level * 1000;
    ++progress.level;
  }
}

class PointsReport : public MatchObserver {
 public:
  int points = -1;
  void OnWin(int, int, int localPoints) override { points = localPoints; }
};

class PlayerProgressFlowTest : public ::testing::Test {
 protected:
  void TearDown() override { MatchObservers::Remove(&report); }

  // Opens the app on the data directory of the run before, if any, and waits for the main menu.
  void Launch() {
    engine::Harness::Options options{.name = "player"};
    if (harness) options.dataDir = harness->DataDir();
    scope.reset();
    auto next = std::make_unique<engine::Harness>(options);
    if (harness) previous_ = std::move(harness);  // keeps the first run's directory to the end
    harness = std::move(next);
    scope = std::make_unique<engine::DeviceScope>(harness->device());
    SetUpDevice(harness->device());
    StartGame(harness->device(), "start");
    ASSERT_TRUE(MenuShown());
    MatchObservers::Add(&report);
    saves = 0;
    ProfileHandler::Instance()->AddProfileListener([this](const ProfileInfo&) { ++saves; });
  }

  // The main menu with its title bar, which has looked at the wallet.
  bool MenuShown() {
    const bool shown = harness->RunUntil([] { return MainMenuUI::Instance() && TitleBarUI::Instance(); }, 10);
    harness->Step(2);
    return shown;
  }
  std::string PopupTitle() {
    PopupUI* popup = PopupUI::Instance();
    return popup && popup->titleText && !popup->IsClosing() ? popup->titleText->text : "";
  }
  bool TapWhenShown(std::string_view control, double seconds = 5) {
    if (!harness->RunUntil([&] { return harness->Find(control) != nullptr; }, seconds)) return false;
    harness->Advance(0.5);
    return harness->Tap(control);
  }
  void DismissFirstRunQuestion() {
    ASSERT_TRUE(harness->RunUntil([&] { return PopupTitle() == "LEARN?"; }, 10));
    ASSERT_TRUE(TapWhenShown("No"));
    ASSERT_TRUE(harness->RunUntil([] { return PopupUI::Instance() == nullptr; }, 2));
  }

  // From the main menu: a single-player match on that deal, played to its game-over screen.
  void PlayMatch(std::int32_t deal) {
    report.points = -1;
    ASSERT_TRUE(TapWhenShown("SinglePlayer"));
    PseudoRandom::SetSeed(deal);
    savesAtPlay = saves;
    ASSERT_TRUE(TapWhenShown("Play"));
    ASSERT_TRUE(harness->RunUntil([] { return GameController::Instance() != nullptr; }, 5));
    savesBeforeEnd = saves;
    const bool over = harness->RunUntil(
        [&] {
          GameController* controller = GameController::Instance();
          if (controller && controller->HasActivePlayer() && controller->ActivePlayer().isLocal &&
              controller->IsAwaitingChoice()) {
            harness->Tap("AutoPlay");
          }
          return GameOverUI::Instance() != nullptr;
        },
        600);
    ASSERT_TRUE(over) << "the match ended";
    ASSERT_GE(report.points, 0) << "a hand won";
    harness->Advance(3);  // the bar's animation; nothing more may be saved meanwhile
  }

  void GoHome() {
    ASSERT_TRUE(TapWhenShown("Home"));
    ASSERT_TRUE(MenuShown());
  }

  std::unique_ptr<engine::Harness> harness;
  std::unique_ptr<engine::DeviceScope> scope;
  PointsReport report;
  int saves = 0;
  int savesAtPlay = 0;
  int savesBeforeEnd = 0;

 private:
  std::unique_ptr<engine::Harness> previous_;
};

TEST_F(PlayerProgressFlowTest, MatchesPayLevelAndCountAndARestartOnTheGameOverScreenKeepsIt) {
  Launch();
  DismissFirstRunQuestion();
  Progress expected{.coins = 100, .cash = 1000, .level = 1, .exp = 0};
  ASSERT_EQ(Current(), expected) << "a fresh guest";
  ProfileHandler::Instance()->Profile().exp = expected.exp = 950;  // the win will level up

  // A win with a cash multiplier card.
  ASSERT_TRUE(InventoryHandler::Instance()->PurchaseItem(kCashCard));
  ASSERT_TRUE(ItemMultipliersHandler::Apply(kCashCard));
  PlayMatch(kWinningDeal);
  GameOverUI& won = *GameOverUI::Instance();
  ASSERT_EQ(won.statusText->text, "YOU WIN!");
  EXPECT_TRUE(won.freeRewardButton->ActiveSelf()) << "an advert for extra earnings is offered";
  // The level gained pays a legendary scratch card when its popup closes.
  const std::int32_t legendary = InventoryHandler::Instance()->GetItemCount(InventoryHandler::C_LegendaryScratch);
  ASSERT_TRUE(harness->RunUntil([] { return RewardPopupUI::Instance() != nullptr; }, 5));
  ASSERT_TRUE(TapWhenShown("Close"));
  harness->Advance(3);
  EXPECT_EQ(InventoryHandler::Instance()->GetItemCount(InventoryHandler::C_LegendaryScratch), legendary + 1);
  const std::int32_t p = report.points;
  EXPECT_EQ(won.experience.points, p) << "the screen pays the points the match reported";
  const std::int32_t baseCoins = p / 20 < 2 ? 1 : std::min(p / 20, 10);
  EXPECT_EQ(won.gameEarnings.coins, baseCoins);
  // floor(r x points) with r from 0.9 to 1.1, doubled by the card.
  EXPECT_EQ(won.gameEarnings.cash % 2, 0);
  EXPECT_GE(won.gameEarnings.cash / 2, p * 9 / 10);
  EXPECT_LE(won.gameEarnings.cash / 2, p * 11 / 10);
  expected.coins += 2 * baseCoins;
  expected.cash += 2 * won.gameEarnings.cash;
  AddByLevelRule(expected, p);
  ++expected.played;
  ++expected.won;
  EXPECT_EQ(Current(), expected);
  EXPECT_EQ(expected.level, 2);
  EXPECT_EQ(won.levelText->text, GameOverUI::LevelLabel(2)) << "the bar has shown the level gained";
  EXPECT_EQ(InventoryHandler::Instance()->GetItemCount(kCashCard), 0) << "used up at the match start";
  EXPECT_EQ(savesBeforeEnd - savesAtPlay, 1) << "a card used up is saved at once";
  EXPECT_TRUE(ItemMultipliersHandler::AppliedMultipliers().empty());
  EXPECT_EQ(saves - savesBeforeEnd, 1) << "one save at the match's end";
  GoHome();
  EXPECT_EQ(TitleBarUI::Instance()->coins, expected.coins) << "the title bar counts to the wallet";
  EXPECT_EQ(TitleBarUI::Instance()->cash, expected.cash);

  // A loss with an experience card: nothing paid, twice the points as experience.
  ASSERT_TRUE(InventoryHandler::Instance()->PurchaseItem(kExperienceCard));
  ASSERT_TRUE(ItemMultipliersHandler::Apply(kExperienceCard));
  PlayMatch(kLosingDeal);
  GameOverUI& lost = *GameOverUI::Instance();
  ASSERT_EQ(lost.statusText->text, "YOU LOSE!");
  EXPECT_EQ(lost.experience.points, 2 * report.points);
  AddByLevelRule(expected, 2 * report.points);
  ++expected.played;
  EXPECT_EQ(Current(), expected);
  EXPECT_EQ(saves - savesBeforeEnd, 1);

  // The app is closed on the game-over screen and opened again.
  Launch();
  EXPECT_EQ(Current(), expected);
  EXPECT_EQ(InventoryHandler::Instance()->GetItemCount(kExperienceCard), 0);
  EXPECT_EQ(AppPrefs::GetString(ItemMultipliersHandler::kPrefsKey, "x"), "");
  EXPECT_EQ(TitleBarUI::Instance()->rupees, 0);
  EXPECT_EQ(TitleBarUI::Instance()->coins, expected.coins);
  EXPECT_FALSE(harness->device().GetLog().Contains("attached)")) << "sound and screens are joined to the economy";
}

TEST_F(PlayerProgressFlowTest, AWinTheWalletCannotHoldShowsOnlyWhatWasCredited) {
  Launch();
  DismissFirstRunQuestion();
  constexpr std::int32_t kNearlyFull = INT32_MAX - 10;
  ASSERT_TRUE(Global::SetBalance(CurrencyType::Cash, kNearlyFull));
  PlayMatch(kWinningDeal);
  GameOverUI& won = *GameOverUI::Instance();
  ASSERT_EQ(won.statusText->text, "YOU WIN!");
  ASSERT_GT(2 * won.gameEarnings.cash, 10);
  EXPECT_EQ(Global::Cash(), kNearlyFull) << "the credit would overflow and is refused";
  EXPECT_EQ(won.totalEarnings.cash, 0);
  const engine::Text* cashShown = won.cashWon->gameObject().GetComponent<engine::Text>();
  ASSERT_NE(cashShown, nullptr);
  EXPECT_EQ(cashShown->text, "0");
  EXPECT_EQ(Global::Coins(), 100 + won.totalEarnings.coins);
  EXPECT_EQ(won.totalEarnings.coins, 2 * won.gameEarnings.coins);
}

TEST_F(PlayerProgressFlowTest, AShortDebitAsksForMoreOfThatCurrencyInARealPopup) {
  Launch();
  DismissFirstRunQuestion();
  ASSERT_TRUE(Global::SetBalance(CurrencyType::Coins, 3));
  const ItemInfo& card = *InventoryHandler::Instance()->GetItem(kCashCard);
  ASSERT_GT(card.cost, 3);
  ASSERT_EQ(card.currency, CurrencyType::Coins);

  EXPECT_FALSE(PayForItem(card));
  ASSERT_TRUE(harness->RunUntil([&] { return PopupTitle() == "NOT ENOUGH COINS"; }, 2));
  EXPECT_EQ(PopupUI::Instance()->messageText->text,
            "You don't have enough coins to purchase this item. Would you like to purchase some coins?");
  EXPECT_EQ(Global::Coins(), 3);
  ASSERT_TRUE(TapWhenShown("Yes"));
  EXPECT_TRUE(harness->RunUntil(
      [&] { return CurrencyScreenUI::Instance() && CurrencyScreenUI::Instance()->currency == CurrencyType::Coins; }, 2))
      << "Yes leads to the currency screen";
}

}  // namespace
}  // namespace quorrel
