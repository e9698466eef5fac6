// The boards against a real quorrel-cloud over HTTP, on SQLite and on PostgreSQL: one player's
// wins from two devices at once, a win sent again, and a device whose clock runs ahead of the
// server's asking for a prize too early.
#include <gtest/gtest.h>

#include "common/LeaderboardPeriods.h"
#include "leaderboards/testing/LeaderboardTestDevice.h"
#include "platform/cloud/HttpCloudClient.h"
#include "server/cloud/testing/CloudTestServer.h"

namespace quorrel {
namespace {

using namespace std::chrono;
using cloud::testing::CloudTestServer;
using cloud::testing::Engine;
using testing::LeaderboardDevice;

class LeaderboardServerFlowTest : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    if (auto why = CloudTestServer::Unavailable(GetParam())) GTEST_SKIP() << *why;
    server = std::make_unique<CloudTestServer>(GetParam());
  }
  std::unique_ptr<LeaderboardDevice> Device(const std::string& name) {
    return std::make_unique<LeaderboardDevice>(std::make_unique<platform::cloud::HttpCloudClient>(server->Process().BaseUrl()),
                                               clock, name);
  }

  testing::SharedClock clock = std::make_shared<std::atomic<std::int64_t>>(
      duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
  std::unique_ptr<CloudTestServer> server;
};

TEST_P(LeaderboardServerFlowTest, WinsFromTwoDevicesAllCountAndAWinSentAgainCountsOnce) {
  auto phone = Device("phone");
  auto tablet = Device("tablet");
  {
    engine::DeviceScope scope(phone->harness.device());
    phone->SignUp("racer@quorrel.test");
  }
  {
    engine::DeviceScope scope(tablet->harness.device());
    tablet->SignIn("racer@quorrel.test");
  }
  constexpr int kWinsEach = 8;
  for (int i = 0; i < kWinsEach; ++i) {
    for (auto* device : {phone.get(), tablet.get()}) {
      engine::DeviceScope scope(device->harness.device());
      device->handler->AddWin(0, device->harness.device().Name() + std::to_string(i));
      device->harness.Step();
    }
  }
  engine::DeviceScope scope(phone->harness.device());
  phone->handler->AddWin(0, "phone0");  // a win id the server has counted already
  for (auto* device : {phone.get(), tablet.get()}) {
    engine::DeviceScope inner(device->harness.device());
    ASSERT_TRUE(device->AwaitUploads()) << device->harness.device().Name();
  }
  const std::string week = phone->handler->CurrentPeriodId(LeaderboardType::Weekly);
  for (LeaderboardType type : {LeaderboardType::Daily, LeaderboardType::Weekly, LeaderboardType::Vip}) {
    const auto players = phone->StoredPlayers(type, phone->handler->CurrentPeriodId(type));
    ASSERT_EQ(players.size(), 1u) << ToString(type);
    EXPECT_EQ(players[0]["W"], 2 * kWinsEach) << ToString(type);
  }
  // Each device holds the server's count of its last answer; the one that committed last saw all.
  EXPECT_EQ(std::max(phone->handler->Leaderboard(LeaderboardType::Weekly).Wins,
                     tablet->handler->Leaderboard(LeaderboardType::Weekly).Wins),
            2 * kWinsEach);
  EXPECT_EQ(week, common::WeekPeriodId(common::UtcDate(clock->load())));
}

TEST_P(LeaderboardServerFlowTest, APeriodThatHasNotEndedOnTheServerPaysNothingAndStaysDue) {
  auto phone = Device("phone");
  engine::DeviceScope scope(phone->harness.device());
  auto prizes = std::make_shared<int>(0);
  CloudLeaderboardHandler::SetPrizeShower([prizes](LeaderboardType, std::int32_t, std::function<void()> closed) {
    ++*prizes;
    closed();
  });
  phone->SignInAnonymously();
  phone->handler->AddWin(1, "w1");
  ASSERT_TRUE(phone->AwaitUploads());
  testing::MoveClock(clock, hours{24 * 8});  // the device's clock runs ahead; the server's does not
  bool done = false;
  phone->handler->CheckForPrize([&] { done = true; });
  ASSERT_TRUE(phone->Await([&] { return done; }));
  EXPECT_EQ(*prizes, 0);
  EXPECT_TRUE(phone->handler->Leaderboard(LeaderboardType::DailySingle).IsPrizeDue()) << "asked for again later";
  EXPECT_TRUE(phone->harness.device().GetLog().Contains("period_not_finished"));

  // Nor does a player who is not the administrator delete a board.
  bool deleted = true, answered = false;
  phone->handler->DeleteLeaderboard(LeaderboardType::DailySingle, common::DayPeriodId(common::UtcDate(
                                                                       duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count())),
                                    [&](bool ok) {
                                      deleted = ok;
                                      answered = true;
                                    });
  ASSERT_TRUE(phone->Await([&] { return answered; }));
  EXPECT_FALSE(deleted);
}

INSTANTIATE_TEST_SUITE_P(Engines, LeaderboardServerFlowTest, ::testing::Values(Engine::Sqlite, Engine::Postgres),
                         [](const auto& testInfo) { return cloud::testing::EngineName(testInfo.param); });

}  // namespace
}  // namespace quorrel
