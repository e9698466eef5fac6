/*
 * Runs the handler on simulated devices that share one SQLite cloud database and a clock moved by
 * hand, following wins through upload, period change and prize claim. Uploads and prize checks
 * finish asynchronously, so tests await them before looking at counts, stored documents or popups.
 * A second device opened on the same database stands for another installation of the account, and
 * its handler is called inside its own DeviceScope. The last test needs no cloud and checks the
 * board tables and the size limit.
 */
#include "leaderboards/store/CloudLeaderboardHandler.h"

#include <gtest/gtest.h>

#include "common/LeaderboardPeriods.h"
#include "engine/core/Device.h"
#include "leaderboards/testing/LeaderboardTestDevice.h"
#include "table/match/MatchSettings.h"

namespace quorrel {
namespace {

using namespace std::chrono;
using testing::LeaderboardDevice;

// A Monday in ISO week 51, so the expected ids are 20261214 for the day and 202651 for the week.
// Starting on a Monday leaves room for two day changes within one week.
constexpr sys_days kMonday{2026y / December / 14};

struct Prize {
  LeaderboardType board;
  std::int32_t rank;
};

// Member order matters: the clock is passed to the first device and that device to its scope, and
// on teardown the scope ends before the device.
class CloudLeaderboardHandlerTest : public ::testing::Test {
 protected:
  std::filesystem::path Database() const { return first.harness.DataDir() / "Cloud.sqlite"; }
  // Records the reward popups a device would show; each one is closed at once.
  static std::shared_ptr<std::vector<Prize>> RecordPrizes() {
    // The callback shares ownership of the list. The popup is set for the device in scope, so a
    // second device must call this inside its own scope.
    auto prizes = std::make_shared<std::vector<Prize>>();
    CloudLeaderboardHandler::SetPrizeShower([prizes](LeaderboardType board, std::int32_t rank, std::function<void()> closed) {
      prizes->push_back({board, rank});
      closed();
    });
    return prizes;
  }
  bool CheckForPrize(LeaderboardDevice& device) {
    bool done = false;
    device.handler->CheckForPrize([&] { done = true; });
    return device.Await([&] { return done; });
  }

  testing::SharedClock clock = testing::ClockAt(kMonday);
  LeaderboardDevice first{std::filesystem::path(), clock};
  engine::DeviceScope firstScope{first.harness.device()};
};

TEST_F(CloudLeaderboardHandlerTest, AWinCountsOnceOnEachBoardOfItsKindAndTheServerPlacesIt) {
  // Without an account nothing is counted anywhere.
  first.handler->AddWin(0, "before-sign-in");
  EXPECT_EQ(first.handler->Leaderboard(LeaderboardType::Daily).Wins, 0);
  first.SignInAnonymously();
  const std::string uid = first.Client().Session()->uid;

  first.handler->AddWin(1, "m1");
  first.handler->AddWin(1, "m2");
  first.handler->AddWin(1, "m2");  // the same win sent again
  ASSERT_TRUE(first.AwaitUploads());
  for (LeaderboardType type : {LeaderboardType::DailySingle, LeaderboardType::WeeklySingle, LeaderboardType::VipSingle}) {
    EXPECT_EQ(first.handler->Leaderboard(type).Wins, 2) << ToString(type) << ": the server's count is the count";
    const auto players = first.StoredPlayers(type, first.handler->CurrentPeriodId(type));
    ASSERT_EQ(players.size(), 1u) << ToString(type);
    EXPECT_EQ(players[0]["I"], uid);
    EXPECT_EQ(players[0]["W"], 2);
  }
  EXPECT_EQ(first.handler->Leaderboard(LeaderboardType::DailySingle).CurrentTime, "20261214");
  EXPECT_EQ(first.handler->Leaderboard(LeaderboardType::WeeklySingle).CurrentTime, "202651");
  EXPECT_EQ(first.handler->Leaderboard(LeaderboardType::Daily).Wins, 0) << "another kind's boards";

  // A match whose end is reported again counts once; the next deal is a new match.
  auto& settings = MatchSettings::Current();
  first.handler->OnLeaderboardWin(0);
  first.handler->OnLeaderboardWin(0);
  ++settings.DealSerial;
  first.handler->OnLeaderboardWin(0);
  ASSERT_TRUE(first.AwaitUploads());
  // Three reports under two deal serials make 2. The win refused before sign-in was not kept for
  // later, or this would be 3.
  EXPECT_EQ(first.handler->Leaderboard(LeaderboardType::Weekly).Wins, 2);
  EXPECT_EQ(first.StoredPlayers(LeaderboardType::Vip, first.handler->CurrentPeriodId(LeaderboardType::Vip))[0]["W"], 2);
}

TEST_F(CloudLeaderboardHandlerTest, WinsOfOnePlayerOnTwoDevicesAllCount) {
  first.SignUp("racer@quorrel.test");
  LeaderboardDevice second(Database(), clock, "second");
  {
    engine::DeviceScope scope(second.harness.device());
    second.SignIn("racer@quorrel.test");
  }
  for (int i = 0; i < 3; ++i) {
    // Runs in the fixture's scope for the first device; the second's scope opens after this call
    // and ends with each pass.
    first.handler->AddWin(2, "a" + std::to_string(i));
    engine::DeviceScope scope(second.harness.device());
    second.handler->AddWin(2, "b" + std::to_string(i));
  }
  // Both devices' wins race on the one board.
  ASSERT_TRUE(first.AwaitUploads());
  {
    engine::DeviceScope scope(second.harness.device());
    ASSERT_TRUE(second.AwaitUploads());
    // The first device's uploads are complete before this one is awaited, so its last answer can
    // hold 3 + 3 = 6. The first device's own count is not checked, as its answers may precede some
    // of the b wins.
    EXPECT_EQ(second.handler->Leaderboard(LeaderboardType::DailyPrivate).Wins, 6) << "the last answer knows all six";
  }
  const auto players = first.StoredPlayers(LeaderboardType::DailyPrivate, "20261214");
  ASSERT_EQ(players.size(), 1u);
  EXPECT_EQ(players[0]["W"], 6);
}

TEST_F(CloudLeaderboardHandlerTest, AFinishedPeriodPaysItsPrizeOnceAcrossRestartsAndDevices) {
  auto prizes = RecordPrizes();
  first.SignUp("winner@quorrel.test");
  first.handler->AddWin(0, "m1");
  ASSERT_TRUE(first.AwaitUploads());
  ASSERT_TRUE(CheckForPrize(first));
  EXPECT_TRUE(prizes->empty()) << "the periods are still running";
  // Taken before the clock moves, so the block still names 20261214 and 202651 as current.
  // Restoring it later imitates a device that does not know its prizes were paid.
  const UserData beforeTheCheck = first.handler->GetLeaderboardData();

  testing::MoveClock(clock, hours{24 * 7});  // the next Monday: the day and the week are over
  ASSERT_TRUE(CheckForPrize(first));
  // Public wins count on Daily, Weekly and Vip, and seven days end all three periods; the six
  // boards without wins show nothing.
  ASSERT_EQ(prizes->size(), 3u);
  EXPECT_EQ((*prizes)[0].board, LeaderboardType::Daily);
  EXPECT_EQ((*prizes)[1].board, LeaderboardType::Weekly);
  EXPECT_EQ((*prizes)[2].board, LeaderboardType::Vip);
  for (const Prize& prize : *prizes) EXPECT_EQ(prize.rank, 1);
  const auto& daily = first.handler->Leaderboard(LeaderboardType::Daily);
  EXPECT_EQ(daily.LastTime, "20261221");
  EXPECT_EQ(daily.CurrentTime, "20261221");
  EXPECT_EQ(daily.Wins, 0);
  ASSERT_TRUE(CheckForPrize(first));
  EXPECT_EQ(prizes->size(), 3u) << "a second check on the device";

  // A restart that lost the moved periods (the block as saved before) asks again and gets nothing.
  first.handler->SetLeaderboardData(&beforeTheCheck);
  ASSERT_TRUE(CheckForPrize(first));
  EXPECT_EQ(prizes->size(), 3u);
  // A claim that pays nothing must still settle the period, otherwise the restored block would
  // stay due.
  EXPECT_FALSE(first.handler->Leaderboard(LeaderboardType::Daily).IsPrizeDue());

  // Another device of the same account, with the same saved block, gets nothing either.
  LeaderboardDevice second(Database(), clock, "second");
  engine::DeviceScope scope(second.harness.device());
  auto secondPrizes = RecordPrizes();
  second.SignIn("winner@quorrel.test");
  second.handler->SetLeaderboardData(&beforeTheCheck);
  ASSERT_TRUE(CheckForPrize(second));
  EXPECT_TRUE(secondPrizes->empty());
}

TEST_F(CloudLeaderboardHandlerTest, APrizeDueWhenTheNextPeriodEndsTooIsStillAskedFor) {
  auto prizes = RecordPrizes();
  first.SignInAnonymously();
  first.handler->AddWin(1, "day1");
  ASSERT_TRUE(first.AwaitUploads());
  testing::MoveClock(clock, hours{24});
  first.handler->AddWin(1, "day2");  // day 1's prize now due, and no check ran
  ASSERT_TRUE(first.AwaitUploads());
  testing::MoveClock(clock, hours{24});
  // The block has one last period per board, so leaving 15 December while 14 December is still due
  // would lose the older prize unless it is claimed at that moment.
  first.handler->AddWin(1, "day3");  // day 2's prize due as well
  ASSERT_TRUE(first.AwaitUploads());
  ASSERT_TRUE(first.Await([&] { return prizes->size() == 1; })) << "day 1's, asked for as day 2 was left";
  ASSERT_TRUE(CheckForPrize(first));
  ASSERT_EQ(prizes->size(), 2u);
  // 16 December is still in week 51, so the weekly and VIP boards have no finished period and both
  // prizes are daily ones.
  for (const Prize& prize : *prizes) EXPECT_EQ(prize.board, LeaderboardType::DailySingle);
}

TEST_F(CloudLeaderboardHandlerTest, TheStoredBlockRoundTripsAndBadValuesReadAsDefaults) {
  first.SignInAnonymously();
  first.handler->AddWin(0, "m1");
  ASSERT_TRUE(first.AwaitUploads());
  const UserData saved = first.handler->GetLeaderboardData();
  EXPECT_EQ(saved["W"], "1");
  EXPECT_EQ(saved["Y"], "202651");
  EXPECT_EQ(saved["DY"], "20261214");
  EXPECT_EQ(saved["DT"], "20261214");
  // Nine boards with three keys each.
  EXPECT_EQ(saved.size(), 27u);

  first.handler->SetLeaderboardData(nullptr);
  EXPECT_EQ(first.handler->Leaderboard(LeaderboardType::Weekly).Wins, 0);
  EXPECT_EQ(first.handler->Leaderboard(LeaderboardType::Weekly).CurrentTime, "202651");
  first.handler->SetLeaderboardData(&saved);
  const UserData restored = first.handler->GetLeaderboardData();
  for (const char* key : {"W", "Y", "T", "DW", "DY", "DT", "VW", "VY", "VT"}) EXPECT_EQ(restored[key], saved[key]) << key;

  // Covers a negative count, text that is no period id, a number where text is expected, and a
  // count above the 32-bit limit of 2147483647. Bad wins become 0 and bad periods become the
  // running one.
  const UserData bad = {{"W", "-3"}, {"Y", "../x"}, {"T", 7}, {"DW", "99999999999"}, {"DY", "20261214"}};
  first.handler->SetLeaderboardData(&bad);
  const auto& weekly = first.handler->Leaderboard(LeaderboardType::Weekly);
  EXPECT_EQ(weekly.Wins, 0);
  EXPECT_EQ(weekly.CurrentTime, "202651");
  EXPECT_EQ(weekly.LastTime, "202651");
  EXPECT_EQ(first.handler->Leaderboard(LeaderboardType::Daily).Wins, 0);
}

TEST(CloudLeaderboardBoardsTest, KindsNamesAndBoardSize) {
  engine::Harness harness;
  engine::DeviceScope scope(harness.device());
  const auto kind0 = BoardsOfKind(0);
  ASSERT_EQ(kind0.size(), 3u);
  EXPECT_EQ(kind0[0], LeaderboardType::Weekly);
  EXPECT_TRUE(BoardsOfKind(3).empty());
  EXPECT_EQ(LeaderboardName(7), "VIP SINGLE PLAYER");
  EXPECT_EQ(LeaderboardName(42), "WEEKLY MULTIPLAYER");
  EXPECT_EQ(Board(static_cast<LeaderboardType>(99)).collection, "daily_leaderboard");
  // The refused values come before the accepted 20, so the default of 50 is still in force; 501 is
  // the first value above the upper bound.
  for (std::int64_t bad : {0, -5, 501}) {
    CloudLeaderboardHandler::SetMaxPlayers(bad);
    EXPECT_EQ(CloudLeaderboardHandler::MaxPlayers(), 50) << bad;
  }
  CloudLeaderboardHandler::SetMaxPlayers(20);
  EXPECT_EQ(CloudLeaderboardHandler::MaxPlayers(), 20);
}

}  // namespace
}  // namespace quorrel
