/*
 * Runs a device against a test server to check that two logged events arrive through the cloud
 * client, and that the local events log is not written until the connection is dropped.
 */
#include "accounts/cloud/CloudAnalytics.h"

#include <gtest/gtest.h>

#include <thread>

#include "common/AnalyticsController.h"
#include "engine/testing/Harness.h"
#include "platform/cloud/HttpCloudClient.h"
#include "server/cloud/storage/Storage.h"
#include "server/cloud/testing/CloudTestServer.h"

namespace quorrel {
namespace {

TEST(CloudAnalyticsTest, TheDevicesEventsReachTheServerInABatchAndNotTheLocalLog) {
  cloud::testing::CloudTestServer server(cloud::testing::Engine::Sqlite);
  platform::cloud::HttpCloudClient client(server.Process().BaseUrl());
  engine::Harness harness{{.name = "cloud-analytics"}};
  engine::DeviceScope scope(harness.device());
  // The test polls the client itself, since it creates no CloudConnection to do so.
  harness.device().AddFrameSystem(engine::Device::Phase::Early, [&client] { client.Poll(); });
  ConnectAnalyticsToCloud(client);

  AnalyticsController::LogEvent("ProfilePressed");
  AnalyticsController::LogEvent("NameEdited");
  auto storage = cloud::OpenStorage(server.DatabaseUrl());
  ASSERT_TRUE(storage.ok());
  const auto arrived = [&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));  // the client's thread carries the batch
    // A failed read counts as not arrived, so RunUntil keeps trying instead of ending the test.
    const auto events = storage.value()->ReadEvents(0, 10);
    return events.ok() && events.value().size() == 2;
  };
  harness.Advance(1);
  EXPECT_FALSE(arrived()) << "a small batch waits";
  EXPECT_TRUE(harness.RunUntil(arrived, 30));
  EXPECT_FALSE(std::filesystem::exists(harness.DataDir() / "events.log"));

  DisconnectAnalyticsFromCloud();
  AnalyticsController::LogEvent("LiveChatShowPressed");
  // The file exists only now, which shows that disconnecting made the local log the destination
  // again.
  EXPECT_TRUE(std::filesystem::exists(harness.DataDir() / "events.log"));
}

}  // namespace
}  // namespace quorrel
