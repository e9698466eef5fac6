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

INSTANTIATE_TEST_SUITE_P(BothKinds, AccountRestartFlow, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& test) { return test.param ? "Http" : "Embedded"; });

}  // namespace
}  // namespace quorrel
