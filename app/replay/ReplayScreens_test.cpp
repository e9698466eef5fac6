// The replay screens as a player meets them: "Replays" on the main menu lists the kept matches
// (a damaged file with its reason), "Watch" opens the table with the replay controls, stepping
// moves on a turn at a time with every hand face up or only the player's own, and "EXIT" leads
// back to the menu with the device's own match link in place again.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/autoplay/Autoplay.h"
#include "app/testing/ScreenShooter.h"
#include "engine/ui/Image.h"
#include "shell/menu/MainMenuUI.h"
#include "shell/menu/Scenes.h"
#include "shell/replays/ReplayControlsUI.h"
#include "shell/replays/ReplaysUI.h"
#include "table/cards/CardDeck.h"
#include "table/hands/CardHand.h"
#include "table/match/GameController.h"
#include "table/match/MatchSync.h"
#include "table/players/Player.h"
#include "table/replay/ReplayMatchSync.h"
#include "table/replay/ReplayPlayback.h"

namespace quorrel {
namespace {

class ReplayScreensTest : public testing::ScreenShooter {
 protected:
  ReplayScreensTest() {
    // Two finished matches of this device, and a file that is not a replay at all.
    std::ostringstream ignored;
    (void)RunAutoplay({.matches = 2, .seed = 31, .wild = true, .replayDir = harness.DataDir()}, ignored);
    std::ofstream(harness.DataDir() / "Replays/replay-000000000000001.json") << "{\"format\": 1, \"seats\"";
    harness.device().Settings().SetInt("FirstTimeLaunch", 1);  // no first-launch question
    harness.device().Scenes().LoadScene(kMenuScene);
  }

  // How many of a seat's cards show their face.
  static int FaceUpCards(const Player& player) {
    int up = 0;
    for (const CardVisibility* slot : player.hand->cards) {
      const auto* image = slot->gameObject().GetComponent<engine::Image>();
      if (slot->card && image && image->sprite != kDefaultCardBackFace) ++up;
    }
    return up;
  }
};

TEST_P(ReplayScreensTest, ListWatchStepAndLeave) {
  ASSERT_TRUE(TapWhenShown("Replays"));
  ASSERT_TRUE(harness.RunUntil([] { return ReplaysUI::Instance() != nullptr; }, 2));
  harness.Advance(0.6);
  ASSERT_EQ(ReplaysUI::Instance()->RowCount(), 3u);
  auto* damaged = harness.Find("Row 2");
  ASSERT_NE(damaged, nullptr);
  EXPECT_FALSE(damaged->Find("Watch")->ActiveSelf()) << "a damaged replay cannot be watched";
  Shoot("replays_list");

  auto* newest = harness.Find("Row 0");
  ASSERT_NE(newest, nullptr);
  harness.Tap(engine::Harness::CentreOf(*newest->Find("Watch")));
  ASSERT_TRUE(harness.RunUntil([] { return ReplayControlsUI::Instance() != nullptr; }, 3));
  ASSERT_NE(dynamic_cast<ReplayMatchSync*>(&MatchSync::Current()), nullptr);
  EXPECT_EQ(harness.Find("Pause"), nullptr) << "the match's own screens stay hidden";

  // Three turns on, one at a time, and paused there.
  for (int turn = 0; turn < 3; ++turn) {
    const std::size_t next = ReplayPlayback::Instance()->NextTurnStart();
    ASSERT_TRUE(harness.Tap("Step"));
    ASSERT_TRUE(harness.RunUntil([&] { return ReplayPlayback::Instance()->MovesPlayed() == next; }, 10));
  }
  harness.Advance(1.5);
  ASSERT_TRUE(ReplayPlayback::Instance()->Paused());
  for (const Player* player : GameController::Instance()->players) {
    EXPECT_EQ(FaceUpCards(*player), player->hand->AvailableCardCount()) << "seat " << player->seatIndex;
  }
  Shoot("replay_all_hands");

  ASSERT_TRUE(harness.Tap("Hands"));
  harness.Step(2);
  const auto& players = GameController::Instance()->players;
  EXPECT_EQ(FaceUpCards(*players[0]), players[0]->hand->AvailableCardCount());
  EXPECT_EQ(FaceUpCards(*players[2]), 0) << "only the player's own hand";
  Shoot("replay_own_hand");

  ASSERT_TRUE(harness.Tap("Exit"));
  ASSERT_TRUE(harness.RunUntil([] { return MainMenuUI::Instance() != nullptr; }, 3));
  EXPECT_EQ(dynamic_cast<ReplayMatchSync*>(&MatchSync::Current()), nullptr) << "the device's own link is back";
}

INSTANTIATE_TEST_SUITE_P(Sizes, ReplayScreensTest,
                         ::testing::Values(testing::ScreenSize{1280, 720}, testing::ScreenSize{960, 540}),
                         testing::SizeName);

}  // namespace
}  // namespace quorrel
