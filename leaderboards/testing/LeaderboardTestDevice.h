#pragma once
// A headless device with the services the boards use: a cloud connection on the embedded backend
// (a SQLite file that several devices may share, on a clock the test moves) and the leaderboard
// handler. The device's server clock is the same moved clock.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include "accounts/cloud/CloudConnection.h"
#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"
#include "leaderboards/store/CloudLeaderboardHandler.h"
#include "platform/cloud/EmbeddedCloudClient.h"
#include "shell/menu/ServerClock.h"

namespace quorrel::testing {

inline constexpr const char* kTestAdminEmail = "admin@quorrel.test";

// Milliseconds since 1970 UTC, read by the backends' worker threads.
using SharedClock = std::shared_ptr<std::atomic<std::int64_t>>;

inline SharedClock ClockAt(std::chrono::sys_days day, std::chrono::hours hour = std::chrono::hours{12}) {
  const auto at = std::chrono::duration_cast<std::chrono::milliseconds>((day + hour).time_since_epoch()).count();
  return std::make_shared<std::atomic<std::int64_t>>(at);
}

inline void MoveClock(const SharedClock& clock, std::chrono::hours by) {
  *clock += std::chrono::duration_cast<std::chrono::milliseconds>(by).count();
}

class MovedServerClock final : public ServerClock {
 public:
  explicit MovedServerClock(SharedClock clock) : clock_(std::move(clock)) {}
  bool IsDateFetched() const override { return true; }
  std::chrono::sys_seconds Now() const override {
    return std::chrono::floor<std::chrono::seconds>(std::chrono::sys_time<std::chrono::milliseconds>(std::chrono::milliseconds{clock_->load()}));
  }
  bool IsNewDay() const override { return false; }

 private:
  SharedClock clock_;
};

// Make the device current (engine::DeviceScope) before calling on it.
struct LeaderboardDevice {
  engine::Harness harness;
  CloudConnection* connection = nullptr;
  CloudLeaderboardHandler* handler = nullptr;

  // On the embedded backend; an empty database: a new one in this device's data directory.
  LeaderboardDevice(const std::filesystem::path& database, const SharedClock& clock, const std::string& name = "board",
                    const std::string& adminEmail = kTestAdminEmail)
      : harness({.name = name}) {
    ::cloud::ServerSettings settings;
    settings.adminEmail = adminEmail;
    settings.passwordCost = {.passes = 1, .memoryBytes = 64 * 1024};
    settings.nowMs = [clock] { return clock->load(); };
    auto client = platform::cloud::EmbeddedCloudClient::Open(database.empty() ? harness.DataDir() / "Cloud.sqlite" : database,
                                                             std::move(settings));
    EXPECT_TRUE(client.ok()) << (client.ok() ? "" : client.error().message);
    if (client.ok()) Connect(std::move(client).value(), clock);
  }
  // On any client, such as HTTP to a real server; the device's clock may differ from the server's.
  LeaderboardDevice(std::unique_ptr<platform::cloud::CloudClient> client, const SharedClock& clock, const std::string& name)
      : harness({.name = name}) {
    Connect(std::move(client), clock);
  }

  void Connect(std::unique_ptr<platform::cloud::CloudClient> client, const SharedClock& clock) {
    engine::DeviceScope scope(harness.device());
    ServerClock::Install(std::make_shared<MovedServerClock>(clock));
    engine::GameObject& services = engine::DeviceWorld().Create("Services");
    connection = &services.AddComponent<CloudConnection>(std::move(client), false);
    handler = &services.AddComponent<CloudLeaderboardHandler>();
  }

  platform::cloud::CloudClient& Client() { return connection->Client(); }

  bool Await(const std::function<bool()>& condition, double seconds = 120) {
    return harness.RunUntil(
        [&] {
          std::this_thread::sleep_for(std::chrono::milliseconds(1));  // answers come on the backend's thread
          return condition();
        },
        seconds);
  }
  // Waits for one request's answer.
  platform::cloud::CloudAnswer Answer(const std::function<void(platform::cloud::CloudCompletion)>& request) {
    std::optional<platform::cloud::CloudAnswer> answer;
    request([&](const platform::cloud::CloudAnswer& a) { answer = a; });
    EXPECT_TRUE(Await([&] { return answer.has_value(); }));
    return answer.value_or(platform::cloud::CloudAnswer{.failed = true});
  }
  void SignInAnonymously() {
    ASSERT_TRUE(Answer([&](auto done) { Client().SignInAnonymously(done); }).ok());
  }
  void SignUp(const std::string& email) {
    const auto answer = Answer([&](auto done) { Client().SignUp(email, "a long secret 1", "Player", done); });
    ASSERT_TRUE(answer.ok()) << answer.status << " " << answer.error;
  }
  void SignIn(const std::string& email) {
    ASSERT_TRUE(Answer([&](auto done) { Client().SignIn(email, "a long secret 1", done); }).ok());
  }
  bool AwaitUploads() {
    return Await([&] { return !handler->IsUploading(); });
  }
  // The stored board of a period, as any client reads it.
  nlohmann::json StoredPlayers(LeaderboardType type, const std::string& period) {
    const auto answer = Answer([&](auto done) { Client().ReadDocument(std::string(Board(type).collection), period, done); });
    return answer.body.is_object() ? answer.body["fields"].value("players", nlohmann::json::array()) : nlohmann::json();
  }
};

}  // namespace quorrel::testing
