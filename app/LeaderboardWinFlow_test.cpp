// A won match against the computer counts on the single-player boards of the signed-in player,
// through the game's own services: the table's report, the leaderboard handler and the embedded
// backend on the device's data directory.
#include <gtest/gtest.h>

#include <thread>

#include "accounts/cloud/CloudConnection.h"
#include "app/GameSetup.h"
#include "app/PlayerServicesSetup.h"
#include "app/testing/WinRigging.h"
#include "engine/testing/Harness.h"
#include "leaderboards/store/CloudLeaderboardHandler.h"
#include "shell/menu/ServerClock.h"
#include "table/cards/PseudoRandom.h"
#include "table/match/MatchSettings.h"

namespace quorrel {
namespace {

class LeaderboardWinFlowTest : public ::testing::Test {
 protected:
  bool Await(const std::function<bool()>& condition, double seconds) {
    return harness.RunUntil(
        [&] {
          std::this_thread::sleep_for(std::chrono::milliseconds(1));  // answers come on the backend's thread
          return condition();
        },
        seconds);
  }
  // Seat 0 wins the next match with its first draw.
  void WinAMatch() {
    PseudoRandom::SetSeed(777);
    harness.device().Scenes().LoadScene("game4");
    ASSERT_TRUE(harness.RunUntil(
        [] {
          auto* controller = GameController::Instance();
          return controller && controller->PlayerIndex == 0 && controller->phase == TurnPhase::AwaitingDraw;
        },
        120));
    testing::RigNextDrawToWin(*GameController::Instance(), 0);
    ASSERT_TRUE(GameController::Instance()->PullCardFromDeck());
    ASSERT_TRUE(harness.RunUntil([] { return GameController::Instance()->phase == TurnPhase::Over; }, 5));
    harness.Advance(3);  // the result is reported after the win is shown
  }

  engine::Harness harness{{.name = "board-win", .frameStep = 1.0 / 30.0}};
  engine::DeviceScope scope{harness.device()};
};

TEST_F(LeaderboardWinFlowTest, AWonSinglePlayerMatchCountsOnItsThreeBoards) {
  SetUpDevice(harness.device());
  CreatePlayerServices();
  ASSERT_TRUE(Await([] { return ServerClock::Current().IsDateFetched(); }, 30));
  bool signedIn = false;
  CloudConnection::Instance()->Client().SignInAnonymously([&](const auto& answer) { signedIn = answer.ok(); });
  ASSERT_TRUE(Await([&] { return signedIn; }, 30));
  MatchSettings::Current().AllowPause = true;
  MatchSettings::Current().IsWildCardEnabled = false;

  WinAMatch();
  CloudLeaderboardHandler& boards = *CloudLeaderboardHandler::Instance();
  ASSERT_TRUE(Await([&] { return !boards.IsUploading(); }, 30));
  for (LeaderboardType type : {LeaderboardType::DailySingle, LeaderboardType::WeeklySingle, LeaderboardType::VipSingle}) {
    EXPECT_EQ(boards.Leaderboard(type).Wins, 1) << ToString(type);
  }
  EXPECT_EQ(boards.Leaderboard(LeaderboardType::Daily).Wins, 0) << "not a public match";
  std::optional<BoardRead> read;
  boards.FetchLeaderboardPlayers(LeaderboardType::WeeklySingle, [&](const BoardRead& r) { read = r; });
  ASSERT_TRUE(Await([&] { return read.has_value(); }, 30));
  ASSERT_FALSE(read->failed);
  ASSERT_EQ(read->players.size(), 1u);
  EXPECT_EQ(read->players[0].uid, CloudConnection::Instance()->Client().Session()->uid);
  EXPECT_EQ(read->players[0].wins, 1);
}

}  // namespace
}  // namespace quorrel
