/*
 * Drives the push component through one sign-in and three messages against a test cloud server,
 * judging it by its log and its last message number. One message is sent before the component has
 * registered and two afterwards, which separates old messages from new ones. The order matters:
 * the client is polled by hand until it is signed in, and harness frames run again only after the
 * first message is in.
 */
#include "accounts/push/PushNotificator.h"

#include <gtest/gtest.h>

#include <optional>
#include <thread>

#include "accounts/cloud/CloudConnection.h"
#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"
#include "server/cloud/testing/CloudTestServer.h"

namespace quorrel {
namespace {

// The server answers in real time while the harness steps its own, so each check sleeps a
// millisecond; otherwise the limit of 60 could run out before an answer arrives.
bool Await(engine::Harness& harness, const std::function<bool()>& condition) {
  return harness.RunUntil(
      [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return condition();
      },
      60);
}

TEST(PushNotificatorTest, RegistersOnceSignedInAndLogsEachNewMessagesSenderButNeverTheToken) {
  cloud::testing::CloudTestServer server(cloud::testing::Engine::Sqlite);
  const cloud::testing::Session admin = server.Administrator();
  engine::Harness harness{{.name = "push"}};
  engine::DeviceScope scope{harness.device()};
  auto client = OpenCloudClient(server.Process().BaseUrl(), harness.DataDir());
  ASSERT_TRUE(client) << client.error().message;
  engine::GameObject& services = engine::DeviceWorld().Create("Services");
  auto& connection = services.AddComponent<CloudConnection>(std::move(client).value(), true);
  auto& push = services.AddComponent<PushNotificator>();
  const engine::Log& log = harness.device().GetLog();

  harness.Advance(1);
  EXPECT_FALSE(push.IsRegistered()) << "nothing is registered without an account";
  // Empty until the answer arrives, so the loop can tell waiting from a refusal.
  std::optional<bool> signedIn;
  connection.Client().SignInAnonymously([&](const platform::cloud::CloudAnswer& answer) { signedIn = answer.ok(); });
  // Signed in while the game does not run its frames: a message sent now is one for an earlier run.
  for (int wait = 0; wait < 10000 && !signedIn; ++wait) {
    connection.Client().Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(signedIn, true);
  const std::string uid = connection.Client().Session()->uid;
  const auto send = [&](const char* sender) {
    return server.Call("POST", "/v1/push/send", {{"uid", uid}, {"from", sender}, {"data", {{"text", "hi"}}}}, admin.idToken);
  };
  ASSERT_EQ(send("Yesterday's Desk").status, 200);
  // A message sent at 5.9 s is followed by a registration at 7.0 s or later, so even a date cut to
  // whole seconds lies after it.
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));  // the server's date has whole seconds
  ASSERT_TRUE(Await(harness, [&] { return push.IsRegistered(); }));
  EXPECT_TRUE(log.Contains("Received Registration Token: "));

  // Sent at once: the first look at the channel may come after them, and they still count as new.
  for (const char* sender : {"Quorrel Team", "Tournament Desk"}) {
    const auto sent = send(sender);
    ASSERT_EQ(sent.status, 200) << sent.body;
    const std::string expected = std::string("Received a new message from: ") + sender;
    EXPECT_TRUE(Await(harness, [&] { return log.Contains(expected); })) << expected;
  }
  // The first message is counted although it is not logged.
  EXPECT_EQ(push.LastMessage(), 3);
  EXPECT_FALSE(log.Contains("Received a new message from: Yesterday's Desk"));
  for (const std::string& line : log.Lines()) {
    EXPECT_EQ(line.find("qp1-"), std::string::npos) << "the token's value stays out of the log: " << line;
  }
}

}  // namespace
}  // namespace quorrel
