// The whole app as a player meets it, headless: the start scene, the menu, "SinglePlayer", the
// wild rule chosen and "Play", then a match played by tapping the deck and the cards until the
// result is shown.
#include <gtest/gtest.h>

#include "accounts/statistics/StatsHandler.h"
#include "app/GameSetup.h"
#include "engine/testing/Harness.h"
#include "shell/match/PauseUI.h"
#include "shell/screens/PopupUI.h"
#include "table/cards/PseudoRandom.h"
#include "table/match/GameController.h"
#include "table/match/MatchSettings.h"
#include "table/players/Player.h"

namespace quorrel {
namespace {

class SinglePlayerFlowTest : public ::testing::Test {
 protected:
  std::string PopupTitle() {
    PopupUI* popup = PopupUI::Instance();
    return popup && popup->titleText && !popup->IsClosing() ? popup->titleText->text : "";
  }
  // Waits for the control, lets its screen slide or fade in, then taps it.
  bool TapWhenShown(std::string_view control, double seconds = 5) {
    if (!harness.RunUntil([&] { return harness.Find(control) != nullptr; }, seconds)) return false;
    harness.Advance(0.5);
    return harness.Tap(control);
  }
  static bool LocalAwaits(TurnPhase phase) {
    auto* controller = GameController::Instance();
    return controller && controller->PlayerIndex == 0 && controller->phase == phase;
  }

  engine::Harness harness{{.name = "player", .frameStep = 1.0 / 30.0}};
  engine::DeviceScope scope{harness.device()};
};

TEST_F(SinglePlayerFlowTest, FromTheStartSceneToTheResultOfAMatch) {
  SetUpDevice(harness.device());
  StartGame(harness.device(), "start");
  ASSERT_TRUE(harness.RunUntil([&] { return PopupTitle() == "LEARN?"; }, 10)) << "the first run asks";
  ASSERT_TRUE(TapWhenShown("No"));
  ASSERT_TRUE(harness.RunUntil([&] { return PopupUI::Instance() == nullptr; }, 2));

  ASSERT_TRUE(TapWhenShown("SinglePlayer"));
  ASSERT_TRUE(TapWhenShown("Wild"));
  PseudoRandom::SetSeed(2024);  // the deal, and so the match, is the same on every run
  ASSERT_TRUE(TapWhenShown("Play"));
  ASSERT_TRUE(harness.RunUntil([] { return GameController::Instance() != nullptr; }, 5)) << "the table opens";
  EXPECT_TRUE(MatchSettings::Current().IsWildCardEnabled);
  EXPECT_FALSE(MatchSettings::Current().Is2v2);

  std::string result;
  int choices = 0;
  for (int step = 0; step < 40000 && result.empty(); ++step) {
    GameController& controller = *GameController::Instance();
    Player& local = *controller.players.front();
    if (LocalAwaits(TurnPhase::AwaitingDraw) && controller.deck->IsInteractable()) {
      harness.Tap(engine::Harness::CentreOf(controller.deck->gameObject()));
      ++choices;
    } else if (LocalAwaits(TurnPhase::AwaitingDiscard) && local.hand->InteractableCardCount() == 6) {
      engine::GameObject& card = local.hand->cards[static_cast<std::size_t>(step % 6)]->gameObject();
      harness.Tap(engine::Harness::CentreOf(card));  // select
      harness.Tap(engine::Harness::CentreOf(card));  // and discard
      ++choices;
    } else {
      harness.Step();
    }
    const std::string title = PopupTitle();
    if (title == "YOU WIN!" || title == "YOU LOSE!") result = title;
  }
  EXPECT_FALSE(result.empty()) << "the match ended with its result";
  EXPECT_GT(choices, 0) << "the player made the local seat's choices";
}

// "--scene game4": the app opens at the table with the settings of a fresh start.
TEST_F(SinglePlayerFlowTest, TheTableOpenedAtStartIsASinglePlayerMatch) {
  SetUpDevice(harness.device());
  StartGame(harness.device(), "game4");
  ASSERT_TRUE(harness.RunUntil([] { return GameController::Instance() && GameController::Instance()->PlayerIndex >= 0; }, 10));
  const StatsHandler& stats = *StatsHandler::Instance();
  EXPECT_EQ(stats.SinglePlayerPlayed, 1) << "counted as a match against the computer";
  EXPECT_EQ(stats.MultiplayerPlayed, 0);
  ASSERT_TRUE(harness.RunUntil([] { return PopupUI::Instance() == nullptr; }, 5)) << "the PLAY! notice is gone";
  ASSERT_TRUE(TapWhenShown("Pause"));
  ASSERT_TRUE(harness.RunUntil([] { return PauseUI::Instance() != nullptr; }, 2));
  EXPECT_EQ(harness.device().GetClock().TimeScale(), 0) << "the pause stops the match";
}

}  // namespace
}  // namespace quorrel
