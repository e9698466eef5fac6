/*
 * Checks the address rule, and the server clock through whole runs: GameRun builds a device, opens
 * the client that the setting asks for and steps frames until a condition holds. The clock is
 * tried with a live server, with the embedded client and with a server that has been killed.
 */
#include "accounts/cloud/CloudConnection.h"

#include <gtest/gtest.h>

#include <thread>

#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"
#include "server/cloud/testing/CloudTestServer.h"

namespace quorrel {
namespace {

using namespace std::chrono;

// One run of the game's services: the connection made from the setting, stepped until its time
// request has been answered (or the limit passed).
struct GameRun {
  engine::Harness harness{{.name = "cloud-connection"}};
  // Declared after harness, so it is built once the device exists and is released before the
  // device goes.
  engine::DeviceScope scope{harness.device()};
  // Stays null when the client could not be opened, so the tests assert on it before they use it.
  CloudConnection* connection = nullptr;

  explicit GameRun(const std::string& setting) {
    auto client = OpenCloudClient(setting, harness.DataDir());
    EXPECT_TRUE(client.ok()) << (client.ok() ? "" : client.error().message);
    if (!client.ok()) return;
    connection = &engine::DeviceWorld().Create("Services").AddComponent<CloudConnection>(std::move(client).value(),
                                                                                        !setting.empty());
  }
  bool Await(const std::function<bool()>& condition) {
    return harness.RunUntil(
        [&] {
          std::this_thread::sleep_for(milliseconds(1));  // an HTTP answer comes on the client's thread
          return condition();
        },
        30);
  }
  bool AwaitDate() {
    return Await([&] { return connection->Time()->IsDateFetched(); });
  }
};

TEST(CloudConnectionTest, ServerAddressesFromTheSetting) {
  EXPECT_EQ(CloudServerAddress(""), "");
  EXPECT_EQ(CloudServerAddress("127.0.0.1:8080"), "http://127.0.0.1:8080");
  EXPECT_EQ(CloudServerAddress("https://cloud.example:443"), "https://cloud.example:443");
}

TEST(CloudConnectionTest, TheServerClockComesFromTheAnswersOfEitherKind) {
  cloud::testing::CloudTestServer server(cloud::testing::Engine::Sqlite);
  // The empty setting selects the embedded client; the test server is still up in that pass but is
  // not used.
  for (const std::string& setting : {server.Process().BaseUrl(), std::string()}) {
    GameRun run(setting);
    ASSERT_NE(run.connection, nullptr);
    ASSERT_TRUE(run.AwaitDate()) << (setting.empty() ? "embedded" : setting);
    // The local time is cut to whole seconds before the subtraction, and a difference of up to
    // five seconds either way is accepted.
    const auto drift = run.connection->Time()->Now() - floor<seconds>(system_clock::now());
    EXPECT_LE(abs(drift), seconds{5}) << "the server and this test share one clock";
    if (setting.empty()) {
      EXPECT_TRUE(std::filesystem::exists(run.harness.DataDir() / "Cloud.sqlite"));
    }
  }
}

TEST(CloudConnectionTest, NoServerLeavesTheDateUnknownForTheRun) {
  cloud::testing::CloudTestServer server(cloud::testing::Engine::Sqlite);
  // The address is read while the server still runs; after Kill nothing answers there, so the time
  // request fails.
  const std::string gone = server.Process().BaseUrl();
  server.Process().Kill();
  GameRun run(gone);
  ASSERT_NE(run.connection, nullptr);
  EXPECT_TRUE(run.Await([&] { return run.harness.device().GetLog().Contains("server time could not be fetched"); }));
  EXPECT_FALSE(run.connection->Time()->IsDateFetched());
  EXPECT_FALSE(run.connection->Time()->IsNewDay(true));
}

}  // namespace
}  // namespace quorrel
