/*
 * Drives the game-over screen on a simulated table and checks what a finished match pays, stores,
 * shows and leads to. A test opens the screen by calling onShowGameOver on the controller or by
 * letting the match run its own end, advances the harness clock, then compares the screen's texts
 * with what table.recorded collected. Those records add up within a test, so loops that expect
 * exact totals clear them first. Where exact cash matters, a twin random source with the device's
 * seed repeats the draw, which holds only while the cash draw is the first one the screen makes.
 */
#include "shell/match/GameOverUI.h"

#include <cmath>

#include <gtest/gtest.h>

#include "common/StringFormatMethods.h"
#include "shell/match/MatchScreensTestTable.h"
#include "table/match/GameRulesManager.h"
#include "table/match/MatchSettings.h"

namespace quorrel {
namespace {

class GameOverTest : public ::testing::Test {
 protected:
  // The game-over screen of a match that ended with these points.
  // The screen's draws start from randomSeed.
  GameOverUI* Open(bool isWin, std::int32_t points, std::uint64_t randomSeed = 1) {
    // The reseed comes after the table has started and its turns have stopped, so nothing drawn
    // before can shift the sequence the screen sees.
    table.StartAndWaitForLocalDraw(17);
    table.Controller().StopTurnRoutines();
    table.harness.device().Random().Reseed(randomSeed);
    table.Controller().onShowGameOver(isWin, points);
    return GameOverUI::Instance();
  }
  // Until the experience animation and its popups are done.
  void FinishAnimation() { table.harness.Advance(6); }

  testing::MatchScreensTable table;
};

TEST_F(GameOverTest, AWinPaysTwiceTheDrawnCashAndTheCoinsOfThePoints) {
  struct Case {
    std::int32_t points, baseCoins;
  };
  // 100 / 20 gives 5 coins. 30 / 20 gives 1, the floor. 500 / 20 would give 25 but is capped at
  // 10.
  for (const Case c : {Case{100, 5}, {30, 1}, {500, 10}}) {
    table.recorded = {};
    engine::RandomSource twin(42);
    // The fraction is dropped before the win doubles the cash: a draw of 0.955 on 30 points gives
    // 28.65, so 28, and 56 is paid rather than 57.
    const auto baseCash = static_cast<std::int32_t>(std::floor(static_cast<double>(twin.Range(0.9f, 1.1f)) * c.points));
    GameOverUI* screen = Open(true, c.points, 42);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(table.recorded.cash, 2 * baseCash) << c.points << " points";
    EXPECT_EQ(table.recorded.coins, 2 * c.baseCoins) << c.points << " points";
    EXPECT_EQ(screen->statusText->text, "YOU WIN!");
    EXPECT_EQ(screen->earnedText->text, "EARNED <color=#E2CF71><b>x2</b></color>");
    // The amounts count up on their labels, so the texts are read only after the count has ended,
    // while the records above are already complete.
    table.harness.Advance(1.5);
    EXPECT_EQ(screen->cashWon->gameObject().GetComponent<engine::Text>()->text,
              StringFormatMethods::CommaFormatted(2 * baseCash));
    EXPECT_EQ(screen->coinsWon->gameObject().GetComponent<engine::Text>()->text, std::to_string(2 * c.baseCoins));
    EXPECT_EQ(table.recorded.exp, c.points) << "the points are the experience";
  }
}

TEST_F(GameOverTest, AMatchsEndShownAgainPaysNothingMore) {
  GameOverUI* first = Open(true, 100, 42);
  ASSERT_NE(first, nullptr);
  // A copy, so that what is recorded later does not change the amounts compared against.
  const auto paid = table.recorded;
  ASSERT_GT(paid.cash, 0);
  FinishAnimation();
  // A repair after the end rebuilds the table of the same deal and shows its end again.
  table.Controller().onShowGameOver(true, 100);
  FinishAnimation();
  EXPECT_EQ(table.recorded.cash, paid.cash);
  EXPECT_EQ(table.recorded.coins, paid.coins);
  EXPECT_EQ(table.recorded.exp, paid.exp) << "no second experience";
  ASSERT_NE(GameOverUI::Instance(), nullptr);
  EXPECT_EQ(GameOverUI::Instance()->statusText->text, "YOU WIN!");
  // The next deal is a new match and pays again.
  Open(true, 100, 42);
  // The records were not cleared, so the total holds the first payment and an equal second one,
  // from the same points and the same seed.
  EXPECT_EQ(table.recorded.cash, 2 * paid.cash);
}

TEST_F(GameOverTest, ALossNamesTheWinnerAndInTeamPlayItsPartner) {
  struct Case {
    bool team;
    int winner;
    const char* text;
  };
  // In team play the partner sits two seats on: for winner 3 that is seat 1, named after the
  // winner.
  for (const Case c : {Case{false, 2, "Bot 2 won the match"}, {true, 3, "Bot 3 and Bot 1 won the match"}}) {
    MatchSettings::Current().Is2v2 = c.team;
    table.StartAndWaitForLocalDraw(17);
    table.Controller().StopTurnRoutines();
    table.Controller().PlayerIndex = c.winner;  // the match ends on the winner's turn
    table.Controller().onShowGameOver(false, 10);
    GameOverUI* screen = GameOverUI::Instance();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->winnerText, nullptr);
    EXPECT_EQ(screen->winnerText->text, c.text);
  }
  // Is2v2 is still set from the last case, so this is a win in team play.
  Open(true, 100);
  EXPECT_EQ(GameOverUI::Instance()->winnerText->text, "") << "a win needs no winner's name";
}

TEST_F(GameOverTest, TheMatchsOwnEndPaysAWinAndNothingForALoss) {
  for (const bool isWin : {true, false}) {
    table.recorded = {};
    table.StartAndWaitForLocalDraw(17);
    // Asked before the match ends, to be compared with the points that the end itself hands to the
    // screen.
    const std::int32_t points = GameRulesManager::Instance()->CalculatePoints(isWin);
    GameOverUI* screen = table.FinishMatch(isWin);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(table.recorded.exp, points) << "experience is added after a loss too";
    if (isWin) {
      // The same rule as for the direct calls: 45 points give 45 / 20 = 2 coins, doubled to 4.
      EXPECT_EQ(table.recorded.coins, 2 * std::clamp(points / 20 < 2 ? 1 : points / 20, 1, 10));
      // The draw is not repeated here, so the cash is only bounded. The 2 of slack is needed
      // because 0.9f lies slightly below 0.9: at 10 points the lowest draw gives 8.99..., so 8,
      // and 16 is paid instead of 18.
      EXPECT_GE(table.recorded.cash, 2 * static_cast<std::int32_t>(0.9 * points) - 2);
      EXPECT_LE(table.recorded.cash, 2 * static_cast<std::int32_t>(1.1 * points));
    } else {
      EXPECT_EQ(table.recorded.cash + table.recorded.coins, 0);
      EXPECT_EQ(screen->statusText->text, "YOU LOSE!");
      EXPECT_EQ(screen->freeRewardText->text, "WATCH AD TO GET SOME EARNINGS");
      EXPECT_FALSE(screen->freeRewardButton->ActiveSelf()) << "no advert offer without adverts";
    }
    EXPECT_EQ(table.recorded.multiplierClears, 1);
  }
}

TEST_F(GameOverTest, TheCardsOfTheMatchMultiplyCashAndExperience) {
  // Cash and experience get different factors, so a mix-up of the two cards would show in the
  // totals.
  MatchScreenHooks::Current().multiplierValue = [](ItemCategory category) {
    return category == ItemCategory::CashMultiplier ? 2.0 : 1.5;
  };
  engine::RandomSource twin(8);
  const auto baseCash = static_cast<std::int32_t>(std::floor(static_cast<double>(twin.Range(0.9f, 1.1f)) * 100));
  ASSERT_NE(Open(true, 100, 8), nullptr);
  // One 2 is the cash card, the other the doubling of a win: a base of 97 pays 388.
  EXPECT_EQ(table.recorded.cash, 2 * (2 * baseCash));
  EXPECT_EQ(table.recorded.coins, 10) << "coins have no card";
  // Experience takes its card, 100 times 1.5, but not the doubling of a win.
  EXPECT_EQ(table.recorded.exp, 150);
}

// The stored level rises only when the experience passes the target; the bar, the popups and the
// follow-ups show exactly what was stored.
TEST_F(GameOverTest, LevelsFollowTheStoredRuleAndTheAnimationShowsWhatIsStored) {
  struct Case {
    std::int32_t level, exp, points;
    std::int32_t storedLevel, storedExp;
    std::vector<std::int32_t> levelUpPopups;
  };
  // The target of a level is 1000 times its number, and passing it takes the target off the
  // experience. In the last row 3001 passes 1000 and leaves 2001 at level 2, which passes 2000 and
  // leaves 1 at level 3.
  const std::vector<Case> cases{
      {1, 900, 100, 1, 1000, {}},       // exactly on the target: no level
      {1, 900, 101, 2, 1, {2}},         // one past it
      {2, 0, 5000, 3, 3000, {3}},       // 2000 for level 2, then 3000 is not above 3000
      {1, 0, 3001, 3, 1, {2, 3}},       // two levels, their popups one after the other
  };
  for (const Case& c : cases) {
    table.recorded = {};
    // The records also serve as the stored balance the screen starts from, so level and experience
    // are set after the clearing and before the screen opens.
    table.recorded.level = c.level;
    table.recorded.exp = c.exp;
    GameOverUI* screen = Open(true, c.points);
    ASSERT_NE(screen, nullptr);
    // Both values are stored as soon as the screen opens, while its label still shows the old
    // level. Leaving during the animation therefore loses no experience.
    EXPECT_EQ(table.recorded.level, c.storedLevel) << c.level << "/" << c.exp << " +" << c.points;
    EXPECT_EQ(table.recorded.exp, c.storedExp) << c.level << "/" << c.exp << " +" << c.points;
    EXPECT_EQ(screen->levelText->text, GameOverUI::LevelLabel(c.level)) << "the old level first";
    FinishAnimation();

    EXPECT_EQ(screen->levelText->text, GameOverUI::LevelLabel(c.storedLevel));
    EXPECT_EQ(screen->expText->text, GameOverUI::ExperienceLabel(c.storedExp, c.storedLevel * 1000));
    std::vector<std::int32_t> levelUps;
    bool winnerPopup = false;
    // The level-up popups are collected in the order they were recorded, so a gain of two levels
    // must announce 2 before 3.
    for (const auto& [kind, level] : table.recorded.rewardPopups) {
      if (kind == RewardPopupKind::LevelUp) levelUps.push_back(level);
      winnerPopup = winnerPopup || kind == RewardPopupKind::Winner;
    }
    EXPECT_EQ(levelUps, c.levelUpPopups);
    EXPECT_LE(table.recorded.mostRewardPopupsOpen, 1) << "reward popups open one at a time";
    const bool gained = !c.levelUpPopups.empty();
    // The review request belongs to the screen, not to each level: two levels gained at once still
    // prepare and show one.
    EXPECT_EQ(table.recorded.reviewsPrepared, gained ? 1 : 0);
    EXPECT_EQ(table.recorded.reviewsShown, gained ? 1 : 0);
    if (gained) {
      EXPECT_FALSE(winnerPopup) << "no winner's reward beside a level-up";
    }
  }
  EXPECT_EQ(GameOverUI::ExperienceLabel(1234, 2000), "XP. <color=#E2CF71>1,234</color> of 2,000");
  EXPECT_EQ(GameOverUI::LevelLabel(12), "Lv. <color=#E2CF71><b>12</b></color>");
}

TEST_F(GameOverTest, AWatchedAdvertPaysOnceAndAMissingOneSaysSo) {
  bool available = false;
  bool completes = true;
  // The return value says whether a video could be shown, and the callback says whether it was
  // watched to the end. The flags are captured by reference, so the test can change them between
  // clicks.
  MatchScreenHooks::Current().showRewardedVideo = [&](std::function<void(bool)> onFinished) {
    if (!available) return false;
    onFinished(completes);
    return true;
  };
  GameOverUI* screen = Open(true, 100);
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(screen->freeRewardButton->ActiveSelf());
  // The base earnings are kept before the win's doubling, and the advert multiplies this base: 100
  // points give 5 base coins, 10 for the win and 25 more for the advert.
  const MatchEarnings base = screen->gameEarnings;
  const std::int32_t cash = table.recorded.cash, coins = table.recorded.coins;

  screen->freeRewardButton->GetComponent<engine::Button>()->Click();
  table.harness.Advance(0.4);
  EXPECT_EQ(PopupUI::Instance()->messageText->text, "Video is not available at the moment. Please try again later.");
  table.harness.Advance(3.2);
  EXPECT_EQ(PopupUI::Instance(), nullptr) << "the notice closes by itself";

  available = true;
  completes = false;
  screen->freeRewardButton->GetComponent<engine::Button>()->Click();
  EXPECT_EQ(table.recorded.cash, cash) << "a video not watched to the end pays nothing";
  completes = true;
  // The broken-off video left the offer open, so this click still pays. The one after it must add
  // nothing, as the offer is used up by a completed view.
  screen->freeRewardButton->GetComponent<engine::Button>()->Click();
  screen->freeRewardButton->GetComponent<engine::Button>()->Click();
  EXPECT_EQ(table.recorded.cash, cash + 5 * base.cash);
  EXPECT_EQ(table.recorded.coins, coins + 5 * base.coins);
  // The running total covers both payments, twice and five times the base, so seven times the base
  // cash.
  EXPECT_EQ(screen->totalEarnings.cash, cash + 5 * base.cash);
}

// A cash balance at its top refuses more: the screen shows and counts only what was credited.
TEST_F(GameOverTest, TheScreenShowsWhatTheWalletTookNotWhatItRefused) {
  MatchScreenHooks& hooks = MatchScreenHooks::Current();
  // Returning false means the wallet refused the amount. Cash is always refused here and coins are
  // always taken.
  hooks.creditCurrency = [this](CurrencyType currency, std::int32_t amount) {
    if (currency == CurrencyType::Cash) return false;
    table.recorded.coins += amount;
    return true;
  };
  // The callback runs before the hook returns, so the advert's payment has been tried by the time
  // the click is over.
  hooks.showRewardedVideo = [](std::function<void(bool)> onFinished) {
    onFinished(true);
    return true;
  };
  GameOverUI* screen = Open(true, 100);
  ASSERT_NE(screen, nullptr);
  // The computed base stays above 0 although its payment was refused. Only the total earnings
  // follow what was credited.
  ASSERT_GT(screen->gameEarnings.cash, 0);
  const auto shown = [](CountAnimation* label) { return label->gameObject().GetComponent<engine::Text>()->text; };
  table.harness.Advance(1.5);
  EXPECT_EQ(screen->totalEarnings.cash, 0);
  EXPECT_EQ(screen->totalEarnings.coins, 10);
  EXPECT_EQ(shown(screen->cashWon), "0");
  EXPECT_EQ(shown(screen->coinsWon), "10");

  screen->freeRewardButton->GetComponent<engine::Button>()->Click();
  table.harness.Advance(1.5);
  EXPECT_EQ(screen->totalEarnings.cash, 0) << "the advert's cash was refused too";
  // The 10 are the 5 base coins doubled for the win, and the advert adds five times the same base:
  // 35 in all.
  EXPECT_EQ(screen->totalEarnings.coins, 10 + 5 * 5);
  EXPECT_EQ(shown(screen->cashWon), "0");
  EXPECT_EQ(shown(screen->coinsWon), "35");
  EXPECT_EQ(table.recorded.coins, 35);
}

TEST_F(GameOverTest, TheButtonsLeadToANewMatchOrHome) {
  struct Case {
    const char* button;
    const char* scene;
    const char* event;
  };
  for (const Case c : {Case{"PlayAgain", kTableSceneName, "PlayAgainSinglePlayer"}, {"Home", kMenuScene, "Home"}}) {
    table.recorded = {};
    ASSERT_NE(Open(false, 40), nullptr);
    table.harness.Advance(1);
    ASSERT_TRUE(table.harness.Tap(c.button));
    // The screen goes with its scene, so its missing instance marks the change. One more step lets
    // the new scene settle before its name is read.
    ASSERT_TRUE(table.RunUntil([] { return GameOverUI::Instance() == nullptr; }, 2));
    table.harness.Step();
    EXPECT_EQ(table.SceneName(), c.scene);
    EXPECT_EQ(table.recorded.events, std::vector<std::string>{c.event});
    // Only going home leaves the match's connection. Playing again loads the table without a
    // disconnect.
    EXPECT_EQ(table.recorded.disconnects, std::string(c.button) == "Home" ? 1 : 0);
  }
}

TEST_F(GameOverTest, TheEndOfAMatchRestoresGameTimeAndTheNextTableRunsAtNormalPace) {
  table.StartAndWaitForLocalDraw(17);
  table.Controller().StopTurnRoutines();
  // Runs the controller's whole end routine, with its notice before the screen, instead of opening
  // the screen directly.
  table.Controller().StartRoutine(table.Controller().GameOver(true));
  ASSERT_TRUE(table.RunUntil([&] { return table.PopupTitle() == "YOU WIN!"; }, 3));
  // Game time stopped under the real-time notice, as a pause opened there once did.
  table.harness.device().GetClock().SetTimeScale(0);
  // Reached only if the notice counts real time: with the time scale at 0, a wait in game time
  // would never end.
  ASSERT_TRUE(table.RunUntil([] { return GameOverUI::Instance() != nullptr; }, 5));
  EXPECT_EQ(table.TimeScale(), 1) << "the game-over screen runs at normal pace";

  table.harness.device().GetClock().SetTimeScale(0);
  ASSERT_TRUE(table.harness.Tap("PlayAgain"));
  // The finished table's controller stays in phase Over, so one in another phase must belong to
  // the new table.
  ASSERT_TRUE(table.RunUntil([&] { return GameController::Instance() && GameController::Instance()->phase != TurnPhase::Over; }, 3));
  EXPECT_EQ(table.TimeScale(), 1);
  EXPECT_TRUE(table.RunUntil([&] { return GameController::Instance()->PlayerIndex >= 0; }, 10)) << "the new deal runs";

  table.harness.device().GetClock().SetTimeScale(0);
  // Loaded directly, without one of the screen's buttons, so the normal pace has to come from the
  // scene load itself.
  table.harness.device().Scenes().LoadScene(kMenuScene);
  table.harness.Step();
  EXPECT_EQ(table.TimeScale(), 1) << "every scene load";
}

}  // namespace
}  // namespace quorrel
