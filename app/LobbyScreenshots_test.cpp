// The lobby screens over the menu with four seats filled, at the supported sizes.
#include "app/testing/ScreenShooter.h"
#include "multiplayer/lobby/MultiplayerJoiningUI.h"
#include "multiplayer/matchmaking/MatchSearchController.h"
#include "shell/menu/MainMenuUI.h"

namespace quorrel {
namespace {

class LobbyScreenshots : public testing::ScreenShooter {
 protected:
  void OpenMenu() {
    harness.device().Settings().SetInt(MainMenuUI::kFirstTimeLaunchKey, 1);
    StartGame(harness.device(), "start");
    ASSERT_TRUE(harness.RunUntil([&] { return harness.Find("SinglePlayer") != nullptr; }, 10));
    harness.Advance(0.5);
  }
};

TEST_P(LobbyScreenshots, TheMatchSearchWithFourPlayers) {
  OpenMenu();
  MultiplayerJoiningUI* screen = MultiplayerJoiningUI::ShowUI();
  ASSERT_NE(screen, nullptr);
  MatchSearchController& search = screen->Search();
  const char* names[] = {"Annabelle", "Bob", "Cidonia Longname", "Dan"};
  for (std::size_t seat = 0; seat < 4; ++seat) search.seatProfiles[seat] = {{"N", names[seat]}};
  search.statusText = MatchSearchController::kAllPlayersJoined;
  search.onChanged();
  harness.Advance(0.6);
  Shoot("match_search");
  EXPECT_NE(harness.Find("SeatName3"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Sizes, LobbyScreenshots, ::testing::ValuesIn(testing::kShotSizes), testing::SizeName);

}  // namespace
}  // namespace quorrel
