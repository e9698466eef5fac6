// The running app keeps a sign-in across runs, on the embedded backend and on a real quorrel-cloud:
// the start scene's sign-in check finds it before the menu opens, the device checks in without a
// question, and the changes of the second run reach the account when the app quits.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "accounts/cloud/CloudConnection.h"
#include "accounts/profile/ProfileHandler.h"
#include "accounts/server/CloudServerHandler.h"
#include "app/AccountWiring.h"
#include "app/GameSetup.h"
#include "economy/PlayerSave.h"
#include "economy/rewards/PendingRewards.h"
#include "economy/rewards/RewardPopupUI.h"
#include "economy/wallet/Global.h"
#include "engine/testing/Harness.h"
#include "server/cloud/testing/CloudTestServer.h"
#include "server/cloud/testing/TempDir.h"
#include "shell/menu/MainMenuUI.h"
#include "shell/screens/PopupUI.h"

namespace quorrel {
namespace {

// One run of the app on the data directory, showing its main menu.
struct AppRun {
  engine::Harness harness;
  engine::DeviceScope scope{harness.device()};

  AppRun(const std::filesystem::path& dataDir, const std::string& cloudServer)
      : harness({.name = "app", .dataDir = dataDir, .echoLog = std::getenv("QUORREL_ECHO_LOG") != nullptr}) {
    SetUpDevice(harness.device());
    harness.device().Settings().SetInt(MainMenuUI::kFirstTimeLaunchKey, 1);
    harness.device().Settings().SetString(kCloudServerSetting, cloudServer);
    StartGame(harness.device(), "start");
  }
  bool RunUntil(const std::function<bool()>& condition) {
    return harness.RunUntil(
        [&] {
          std::this_thread::sleep_for(std::chrono::milliseconds(1));  // answers come on the client's thread
          return condition();
        },
        30);
  }
  CloudServerHandler& Server() { return *dynamic_cast<CloudServerHandler*>(ServerHandler::Instance()); }
};

// The game waits 3 s for its quit upload; a test machine under load may need longer, and what is
// tested is that the changes go up, not how fast.
constexpr double kQuitWaitOnALoadedMachine = 30;

class AccountRestartFlow : public ::testing::TestWithParam<bool> {
 protected:
  std::string ServerSetting() {
    if (!GetParam()) return "";
    server = std::make_unique<cloud::testing::CloudTestServer>(cloud::testing::Engine::Sqlite);
    return server->Process().BaseUrl();
  }
  std::unique_ptr<cloud::testing::CloudTestServer> server;
};

TEST_P(AccountRestartFlow, ARememberedSignInIsFoundAtStartAndItsChangesGoUpAtQuit) {
  cloud::testing::TempDir dataDir;
  const std::string setting = ServerSetting();
  std::string uid;
  {
    AppRun run(dataDir.Path(), setting);
    ASSERT_TRUE(run.RunUntil([] { return MainMenuUI::Instance() != nullptr; }));
    std::optional<ResponseType> result;
    run.Server().RegisterCustom("Dee", "dee@quorrel.test", "secret1", [&](ResponseType given) { result = given; });
    ASSERT_TRUE(run.RunUntil([&] { return result.has_value() && run.Server().IsCloudStateKnown(); }));
    ASSERT_EQ(result, ResponseType::Success);
    uid = run.Server().UserId();
    FinishAccountWorkBeforeQuit(kQuitWaitOnALoadedMachine);
  }
  {
    AppRun run(dataDir.Path(), setting);
    ASSERT_TRUE(run.RunUntil([] { return MainMenuUI::Instance() != nullptr; }));
    EXPECT_TRUE(run.Server().IsAuthenticated()) << "known before the menu opened";
    EXPECT_EQ(run.Server().UserId(), uid);
    ASSERT_TRUE(run.RunUntil([&] { return run.Server().HasDeviceChecked(); }));
    EXPECT_EQ(PopupUI::Instance(), nullptr)
        << "nothing to ask, but up is: " << (PopupUI::Instance() && PopupUI::Instance()->titleText ? PopupUI::Instance()->gameObject().Name() + " " + PopupUI::Instance()->titleText->text : "");
    ProfileHandler::Instance()->Profile().level = 12;
    FinishAccountWorkBeforeQuit(kQuitWaitOnALoadedMachine);
  }
  AppRun run(dataDir.Path(), setting);
  std::optional<platform::cloud::CloudAnswer> read;
  ASSERT_TRUE(run.RunUntil([&] { return run.Server().HasDeviceChecked(); }));
  run.Server().Client().ReadDocument("users", uid, [&](const platform::cloud::CloudAnswer& answer) { read = answer; });
  ASSERT_TRUE(run.RunUntil([&] { return read.has_value(); }));
  ASSERT_TRUE(read->ok()) << read->status << " " << read->error << " " << read->body.dump();
  EXPECT_EQ(read->body["fields"]["L"], "12") << read->body.dump();
  EXPECT_EQ(read->body["fields"]["N"], "Dee");
}

// A prize drawn and saved but not yet collected belongs to the account: loading the account's
// cloud copy over the local data (as a sign-in does) keeps it owed, and it is paid exactly once.
TEST_P(AccountRestartFlow, AnOwedPrizeSurvivesTheAccountLoadAndIsPaidOnce) {
  cloud::testing::TempDir dataDir;
  const std::string setting = ServerSetting();
  std::string uid;
  std::int32_t coins = 0;
  {
    AppRun run(dataDir.Path(), setting);
    ASSERT_TRUE(run.RunUntil([] { return MainMenuUI::Instance() != nullptr; }));
    std::optional<ResponseType> result;
    run.Server().RegisterCustom("Owen", "owen@quorrel.test", "secret1", [&](ResponseType given) { result = given; });
    ASSERT_TRUE(run.RunUntil([&] { return result.has_value() && run.Server().IsCloudStateKnown(); }));
    ASSERT_EQ(result, ResponseType::Success);
    uid = run.Server().UserId();
    coins = Global::Coins();
    (void)PendingRewards::Owe(Prize::Currency(CurrencyType::Coins, 700), "Here's your reward.");
    ASSERT_TRUE(SavePlayerState());
    FinishAccountWorkBeforeQuit(kQuitWaitOnALoadedMachine);
  }
  {
    AppRun run(dataDir.Path(), setting);
    ASSERT_TRUE(run.RunUntil([&] { return run.Server().HasDeviceChecked() && RewardPopupUI::Instance() != nullptr; }));
    std::optional<platform::cloud::CloudAnswer> read;
    run.Server().Client().ReadDocument("users", uid, [&](const platform::cloud::CloudAnswer& answer) { read = answer; });
    ASSERT_TRUE(run.RunUntil([&] { return read.has_value(); }));
    ASSERT_TRUE(read->ok()) << read->status << " " << read->error;
    ProfileHandler::Instance()->SetSyncedData(read->body["fields"]);  // the local data is replaced
    ASSERT_TRUE(run.harness.device().GetLog().Contains("Database Fetched"));
    ASSERT_EQ(PendingRewards::All().size(), 1u) << "still owed after the load";
    EXPECT_EQ(Global::Coins(), coins);
    RewardPopupUI::Instance()->Collect();
    ASSERT_TRUE(run.RunUntil([] { return RewardPopupUI::Instance() == nullptr; }));
    EXPECT_EQ(Global::Coins(), coins + 700);
    FinishAccountWorkBeforeQuit(kQuitWaitOnALoadedMachine);
  }
  AppRun run(dataDir.Path(), setting);
  ASSERT_TRUE(run.RunUntil([&] { return run.Server().HasDeviceChecked(); }));
  run.harness.Advance(1);
  EXPECT_EQ(RewardPopupUI::Instance(), nullptr) << "paid, so not shown again";
  EXPECT_TRUE(PendingRewards::All().empty());
  EXPECT_EQ(Global::Coins(), coins + 700);
  std::optional<platform::cloud::CloudAnswer> read;
  run.Server().Client().ReadDocument("users", uid, [&](const platform::cloud::CloudAnswer& answer) { read = answer; });
  ASSERT_TRUE(run.RunUntil([&] { return read.has_value(); }));
  ASSERT_TRUE(read->ok()) << read->status << " " << read->error;
  EXPECT_EQ(read->body["fields"]["OP"], nlohmann::json::array()) << read->body.dump();
  EXPECT_EQ(read->body["fields"]["C"], std::to_string(coins + 700));
}

INSTANTIATE_TEST_SUITE_P(BothKinds, AccountRestartFlow, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& test) { return test.param ? "Http" : "Embedded"; });

}  // namespace
}  // namespace quorrel
