// Each seat's winning layout at the supported sizes, forced by giving the seat on turn a hand that
// its draw completes, then the result the local player sees.
#include "app/testing/ScreenShooter.h"
#include "app/testing/WinRigging.h"
#include "engine/ui/Text.h"
#include "multiplayer/profiles/GamePlayProfileHandler.h"
#include "shell/match/GameOverUI.h"
#include "shell/screens/PopupUI.h"
#include "table/cards/PseudoRandom.h"
#include "table/match/MatchSettings.h"

namespace quorrel {
namespace {

// Each check first plays a real match up to the chosen seat's draw and rigs only that draw, so the
// layout and the result come from the game's own winning path.
class WinningLayoutScreenshots : public testing::ScreenShooter {
 protected:
  GameController& Controller() { return *GameController::Instance(); }

  // Starts a match and lets `seat` win with its first draw.
  void PlayUntilSeatWins(int seat) {
    // Set before the scene loads, so the new match starts with these rules and the same seed each
    // time.
    MatchSettings::Current().AllowPause = true;
    MatchSettings::Current().IsWildCardEnabled = false;
    PseudoRandom::SetSeed(777);
    harness.device().Scenes().LoadScene("game4");
    ASSERT_TRUE(harness.RunUntil(
        [&] {
          auto* controller = GameController::Instance();
          // Right after loading there may be no controller, and one left from an earlier match
          // stands at Over, so neither ends the wait too soon.
          return controller && controller->PlayerIndex == seat && controller->phase == TurnPhase::AwaitingDraw;
        },
        120))
        << "seat " << seat << " comes to draw";
    // The rigging has to come before the draw, while the seat still awaits it. Seat 0 is the local
    // player, so the test draws for it; the other seats draw by themselves as the frames run.
    testing::RigNextDrawToWin(Controller(), seat);
    if (seat == 0) {
      ASSERT_TRUE(Controller().PullCardFromDeck());
    }
    ASSERT_TRUE(harness.RunUntil([&] { return Controller().phase == TurnPhase::Over; }, 5)) << "the draw wins";
    harness.Advance(1);  // laid out, before the result's notice
  }

  // The pointers belong to the current match's scene and must not be kept past the next
  // PlayUntilSeatWins, which loads the scene again.
  const std::vector<engine::GameObject*> WinningCards(int seat) {
    std::vector<engine::GameObject*> shown;
    for (CardVisibility* slot : Controller().players[static_cast<std::size_t>(seat)]->hand->cards) {
      if (slot->card && slot->gameObject().ActiveInHierarchy()) shown.push_back(&slot->gameObject());
    }
    return shown;
  }
};

TEST_P(WinningLayoutScreenshots, EverySeatsWinningHandIsOnScreen) {
  for (int seat = 0; seat < 4; ++seat) {
    SCOPED_TRACE("seat " + std::to_string(seat));
    PlayUntilSeatWins(seat);
    Shoot("win_seat" + std::to_string(seat));
    EXPECT_EQ(harness.Find("WildRule")->Find("Badge")->ActiveSelf(), false) << "classic: no wild badge";
    const auto cards = WinningCards(seat);
    // The count also guards the loop below, which would pass without comparing anything if no card
    // were shown.
    EXPECT_EQ(cards.size(), 6u);
    // The popup can exist before its panel does, and the panel's rectangle is what the cards are
    // measured against.
    ASSERT_TRUE(harness.RunUntil([] { return PopupUI::Instance() && PopupUI::Instance()->panel; }, 5));
    harness.Advance(0.5);
    const engine::GameObject& notice = *PopupUI::Instance()->panel;
    for (const engine::GameObject* card : cards) {
      EXPECT_TRUE(FullyOnScreen(*card)) << card->Path();
      EXPECT_FALSE(Overlap(*card, notice)) << "the result's notice leaves " << card->Path() << " in view";
      // Includes the winner's own avatar: six cards against four players make 24 pairs for each
      // winning seat.
      for (const Player* other : Controller().players) {
        const engine::GameObject* avatar = other->gameObject().Find("Avatar");
        ASSERT_NE(avatar, nullptr);
        EXPECT_FALSE(Overlap(*card, *avatar)) << card->Path() << " lies on " << avatar->Path();
        // The name has a rectangle of its own, so clearing the avatar does not prove that the name
        // is clear.
        EXPECT_FALSE(Overlap(*card, *avatar->Find("Name"))) << card->Path() << " covers a seat's name";
      }
    }
  }
}

TEST_P(WinningLayoutScreenshots, TheResultOfAWinAndOfALoss) {
  PlayUntilSeatWins(0);
  ASSERT_TRUE(harness.RunUntil([] {
    const PopupUI* popup = PopupUI::Instance();
    // Waits for the title itself, since a popup with other words would not be the result.
    return popup && popup->titleText && popup->titleText->text == "YOU WIN!";
  }, 5));
  harness.Advance(0.5);
  Shoot("win_notice");

  // Seat 2 is not the local player, so its win is the local player's loss. The same index picks
  // the expected winner's name from the profiles below.
  PlayUntilSeatWins(2);
  ASSERT_TRUE(harness.RunUntil([] { return GameOverUI::Instance() != nullptr; }, 10));
  harness.Advance(1);
  Shoot("result_loss");
  const GameOverUI& result = *GameOverUI::Instance();
  ASSERT_NE(result.statusText, nullptr);
  EXPECT_EQ(result.statusText->text, "YOU LOSE!");
  engine::GameObject* winner = harness.Find("Winner");
  ASSERT_NE(winner, nullptr) << "the screen says who won";
  const auto* winnerText = winner->GetComponent<engine::Text>();
  ASSERT_NE(winnerText, nullptr);
  // The table shows the match's made-up bots by name.
  EXPECT_EQ(winnerText->text, GamePlayProfileHandler::Profiles().at(2)["N"].get<std::string>() + " won the match");
}

// Runs both tests once for each entry of kShotSizes, with SizeName naming the runs.
INSTANTIATE_TEST_SUITE_P(Sizes, WinningLayoutScreenshots, ::testing::ValuesIn(testing::kShotSizes), testing::SizeName);

}  // namespace
}  // namespace quorrel
