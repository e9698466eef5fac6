// Four headless phones that met through the match search play a match to its end; then all four
// ask to play again and a new deal starts in the same room, or one goes home and the others are
// released with "PLAYERS LEFT".
#include <gtest/gtest.h>

#include "economy/rewards/RewardPopupUI.h"
#include "multiplayer/lobby/LobbyTestPhones.h"
#include "multiplayer/playagain/PlayAgainUI.h"
#include "shell/match/GameOverUI.h"
#include "shell/screens/PopupUI.h"
#include "table/match/GameController.h"
#include "table/match/MatchSync.h"

namespace quorrel {
namespace {

using testing::LobbyPhone;

class PlayAgainTest : public testing::LobbyPhones {
 protected:
  // Four phones search from the menu, meet and play one match to its end.
  std::vector<LobbyPhone*> FinishOneMatch() {
    std::vector<LobbyPhone*> four;
    for (const char* id : {"ann", "bob", "cid", "dan"}) four.push_back(&Add(id));
    for (LobbyPhone* phone : four) {
      TapAndRun(*phone, "MultiPlayer", 0.3);
      TapAndRun(*phone, "Play", 0.3);
    }
    EXPECT_TRUE(RunUntil([&] { return All(four, [](LobbyPhone& p) { return p.tableLoads == 1; }); }, 15));
    for (LobbyPhone* phone : four) {
      engine::DeviceScope scope(phone->device());
      EXPECT_TRUE(MatchSync::Current().IsMultiplayer()) << phone->userId << " plays the match online";
      phone->autoplay = true;
    }
    EXPECT_TRUE(RunUntil([&] { return All(four, [](LobbyPhone& p) { return Find<GameOverUI>(p) != nullptr; }); }, 600))
        << "the match ends on every phone";
    Run(1);
    // A winner may be offered a prize first: its popup is closed as the player would close it.
    for (LobbyPhone* phone : four) {
      engine::DeviceScope scope(phone->device());
      if (RewardPopupUI* prize = RewardPopupUI::Instance(); prize && !prize->IsClosed()) (void)Tap(*phone, "Close");
    }
    Run(1);
    return four;
  }

  static std::string PopupTitle(LobbyPhone& phone) {
    engine::DeviceScope scope(phone.device());
    PopupUI* popup = PopupUI::Instance();
    engine::GameObject* title = popup ? popup->gameObject().Find("Panel/Title") : nullptr;
    const engine::Text* text = title ? title->GetComponent<engine::Text>() : nullptr;
    return text ? text->text : "";
  }

  static bool Dealt(LobbyPhone& phone) {
    engine::DeviceScope scope(phone.device());
    const GameController* table = GameController::Instance();
    return table && table->HasActivePlayer() && phone.data->turnCounter >= 1;
  }
};

TEST_F(PlayAgainTest, WhenAllFourAskTheMasterDealsANewMatchInTheSameRoom) {
  const std::vector<LobbyPhone*> four = FinishOneMatch();
  ASSERT_FALSE(HasFailure());
  const std::string room = four[0]->connection->RoomName;
  for (std::size_t k = 0; k < four.size(); ++k) {
    TapAndRun(*four[k], "PlayAgain", 0.1);
    ASSERT_TRUE(RunUntil([&] { return Find<PlayAgainUI>(*four[k]) != nullptr; }, 3)) << four[k]->userId;
    if (k + 1 < four.size()) {
      Run(0.3);
      EXPECT_TRUE(Find<PlayAgainUI>(*four[k])->IsWaiting()) << "not everybody asked yet";
      const std::string status = TextOf(*four[k], "PlayAgainUI/Panel/Status");
      EXPECT_NE(status.find(PlayAgainUI::kWaiting), std::string::npos) << status;
    }
    if (k == 0) {
      // Still on its game-over screen, the next phone shows the first one's wish at its seat only.
      engine::DeviceScope scope(four[1]->device());
      const GameOverUI* over = GameOverUI::Instance();
      ASSERT_NE(over, nullptr);
      int asker = -1;
      for (const OnlinePlayerData& seat : four[1]->data->OnlinePlayers) {
        if (seat.userId == four[0]->userId) asker = seat.localIndex;
      }
      ASSERT_GT(asker, 0) << "another phone's seat";
      for (int seat = 0; seat < 4; ++seat) {
        const engine::GameObject* bubble = over->chatBubbles[static_cast<std::size_t>(seat)];
        ASSERT_NE(bubble, nullptr);
        EXPECT_EQ(bubble->ActiveSelf(), seat == asker) << "seat " << seat;
      }
    }
  }
  ASSERT_TRUE(RunUntil([&] { return All(four, [](LobbyPhone& p) { return p.tableLoads == 2; }); }, 5));
  ASSERT_TRUE(RunUntil([&] { return All(four, Dealt); }, 20)) << "a new deal on every phone";
  for (LobbyPhone* phone : four) {
    SCOPED_TRACE(phone->userId);
    EXPECT_EQ(phone->connection->RoomName, room);
    EXPECT_EQ(phone->data->SeatCount(), 4);
    for (const OnlinePlayerData& seat : phone->data->OnlinePlayers) EXPECT_FALSE(seat.hasAskedForPlayAgain);
  }
}

TEST_F(PlayAgainTest, APlayerWhoGoesHomeReleasesTheOthersWaiting) {
  const std::vector<LobbyPhone*> four = FinishOneMatch();
  ASSERT_FALSE(HasFailure());
  for (std::size_t k = 0; k < 3; ++k) TapAndRun(*four[k], "PlayAgain", 0.6);
  TapAndRun(*four[3], "Home", 1);
  for (std::size_t k = 0; k < 3; ++k) {
    SCOPED_TRACE(four[k]->userId);
    ASSERT_TRUE(RunUntil([&] { return PopupTitle(*four[k]) == PlayAgainUI::kPlayersLeftTitle; }, 5));
    TapAndRun(*four[k], "Yes", 1.5);
    EXPECT_EQ(four[k]->device().Scenes().ActiveSceneName(), kMenuScene);
    EXPECT_EQ(Find<PlayAgainUI>(*four[k]), nullptr);
  }
  Run(5);
  for (LobbyPhone* phone : four) EXPECT_EQ(phone->tableLoads, 1) << phone->userId << " started nothing more";
}

}  // namespace
}  // namespace quorrel
