/*
 * Runs the event sender on a real HTTP client against a test server, then reads the server's
 * database to see what arrived. The sender's time is a variable moved by hand, so intervals and
 * retry waits pass without sleeping, while the requests themselves run in real time. The first
 * test covers sending by batch size and by age; the second covers an outage, from the full queue
 * through the failed batch to the recovery.
 */
#include "platform/cloud/CloudEventSender.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/cloud/HttpCloudClient.h"
#include "server/cloud/storage/Storage.h"
#include "server/cloud/testing/CloudTestServer.h"

namespace platform::cloud {
namespace {

using namespace std::chrono_literals;
using ::cloud::testing::CloudTestServer;
using ::cloud::testing::Engine;

class CloudEventSenderTest : public ::testing::Test {
 protected:
  // Polls sender and client as frames do until the sender has no batch in flight.
  void Settle(CloudEventSender& sender, CloudClient& client) {
    // The sender is polled once per call and the loop polls just the client, so a second batch
    // needs another Settle.
    sender.Poll();
    // The frame limit ends the loop after some five seconds or more, so a lost answer fails the
    // expectations instead of hanging the test.
    for (int frame = 0; frame < 5000 && sender.Sending(); ++frame) {
      client.Poll();
      std::this_thread::sleep_for(1ms);
    }
  }
  std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now();
  // Reads the member at each call, so "now += 6s" moves the sender's clock too.
  CloudEventSender::SteadyNow clock = [this] { return now; };
};

TEST_F(CloudEventSenderTest, EventsGoInBatchesWhenDueAndArriveAtTheServer) {
  CloudTestServer server(Engine::Sqlite);
  HttpCloudClient client(server.Process().BaseUrl());
  CloudEventSender sender(client, {.batchSize = 3, .interval = 5s}, clock);
  sender.Add("ProfilePressed");
  sender.Add("NameEdited");
  Settle(sender, client);
  EXPECT_EQ(sender.Queued(), 2u) << "a small batch waits for the interval";
  sender.Add("LiveChatShowPressed");
  Settle(sender, client);
  EXPECT_EQ(sender.Queued(), 0u) << "a full batch goes at once";
  sender.Add("IntentSharePressed");
  // One event is less than a batch of three, so it goes because 6 s is past the 5 s interval.
  now += 6s;
  Settle(sender, client);
  EXPECT_EQ(sender.Queued(), 0u);

  auto storage = ::cloud::OpenStorage(server.DatabaseUrl());
  ASSERT_TRUE(storage.ok());
  const auto events = storage.value()->ReadEvents(0, 10);
  ASSERT_TRUE(events.ok());
  std::vector<std::string> names;
  for (const auto& event : events.value()) names.push_back(event.name);
  EXPECT_EQ(names, (std::vector<std::string>{"ProfilePressed", "NameEdited", "LiveChatShowPressed", "IntentSharePressed"}));
}

TEST_F(CloudEventSenderTest, OfflineTheQueueStaysBoundedAndTheDroppedAreCountedLater) {
  CloudTestServer server(Engine::Sqlite);
  const std::uint16_t port = server.Process().Port();
  server.Process().Kill();
  HttpCloudClient client("http://127.0.0.1:" + std::to_string(port));
  CloudEventSender sender(client, {.maxQueued = 4, .batchSize = 2, .interval = 1s, .retryAfter = 30s}, clock);
  // Six events into four places: Event_0 and Event_1 are dropped, Event_2 to Event_5 stay.
  for (int i = 0; i < 6; ++i) sender.Add("Event_" + std::to_string(i));
  EXPECT_EQ(sender.Queued(), 4u);
  EXPECT_EQ(sender.Dropped(), 2);
  Settle(sender, client);  // fails: the batch comes back
  EXPECT_EQ(sender.Queued(), 4u);
  // The queue is full again with the returned batch, so this pushes out Event_2 and brings the
  // dropped count to 3.
  sender.Add("Event_6");
  EXPECT_EQ(sender.Dropped(), 3) << "the oldest went first";
  now += 10s;
  Settle(sender, client);
  EXPECT_EQ(sender.Queued(), 4u) << "no new try before the retry time";

  server.Restart();
  // 10 s and 31 s make 41 s since the failure, past the 30 s retry wait.
  now += 31s;
  // Four events in batches of two need at least two rounds.
  for (int i = 0; i < 3; ++i) Settle(sender, client);
  EXPECT_EQ(sender.Queued(), 0u);
  EXPECT_EQ(sender.Dropped(), 0);
  auto storage = ::cloud::OpenStorage(server.DatabaseUrl());
  ASSERT_TRUE(storage.ok());
  std::vector<std::string> names;
  std::int64_t droppedReported = 0;
  const auto stored = storage.value()->ReadEvents(0, 20);
  ASSERT_TRUE(stored.ok());
  for (const auto& event : stored.value()) {
    // The dropped count arrives as an event of its own, with the number in its count field, so it
    // is kept apart from the names.
    if (event.name == "EventsDropped") {
      droppedReported += event.count;
    } else {
      names.push_back(event.name);
    }
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Event_3", "Event_4", "Event_5", "Event_6"}));
  EXPECT_EQ(droppedReported, 3);
}

}  // namespace
}  // namespace platform::cloud
