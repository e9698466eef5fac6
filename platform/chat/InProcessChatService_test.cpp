// Several headless devices on one in-process chat service-> The devices are stepped in turn on the
// test's thread, one frame each, after the service's clock has moved by one frame: every outcome
// depends only on the order of the steps, never on the machine.
#include "platform/chat/InProcessChatService.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"
#include "platform/testing/ChatRecorder.h"

namespace platform::chat {
namespace {

using Recorder = ChatRecorder;

// Polls the device's client once per frame, as the game's connection does.
class ChatPoller final : public engine::Cloneable<ChatPoller> {
 public:
  // Not owned: the Phone that holds the harness also holds this client. Null until Start sets it,
  // and Update skips the poll while it is.
  ChatClient* client = nullptr;

 protected:
  void Update() override {
    if (client) client->Service();
  }
};

// Lives on the heap behind a unique_ptr because other objects keep pointers into it: the client's
// listener is the address of seen, and the poller holds the raw client. Moving the unique_ptr into
// the vector, or growing the vector, leaves those addresses valid; storing Phone by value would
// not.
struct Phone {
  std::unique_ptr<engine::Harness> harness;
  std::unique_ptr<ChatClient> client;
  Recorder seen;
  std::string userId;
};

class ChatNetwork : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 30.0;

  // Devices u0..u(count-1), connected and online.
  void Start(int count) {
    for (int i = 0; i < count; ++i) {
      auto phone = std::make_unique<Phone>();
      phone->userId = "u" + std::to_string(i);
      phone->harness = std::make_unique<engine::Harness>(engine::Harness::Options{.name = phone->userId});
      phone->client = service->NewClient();
      phone->client->SetListener(&phone->seen);
      {
        engine::DeviceScope scope(phone->harness->device());
        auto& object = phone->harness->device().GetWorld().Create("Chat");
        object.AddComponent<ChatPoller>().client = phone->client.get();
      }
      ASSERT_TRUE(phone->client->Connect({"app", "1.0.2", phone->userId, ""}).ok());
      phones.push_back(std::move(phone));
    }
    // A successful Connect only means the attempt has begun. The result reaches the listener
    // through the pollers, so frames must run before connected is checked.
    Frames(2);
    for (auto& phone : phones) {
      ASSERT_TRUE(phone->seen.connected);
      phone->client->SetOnlineStatus(kStatusOnline);
      // The login events are dropped so that tests can compare the whole of lines with an exact
      // list. The connected flag is a separate field and survives this.
      phone->seen.lines.clear();
    }
    // Lets the online status reach the service before the test body runs; the presence test
    // expects to read status 2 for these users straight away.
    Frames(1);
  }

  // The clock moves before the phones step, so whatever falls due in this frame is picked up by
  // the same frame's polls. With no link delay, one frame is therefore enough for a message to go
  // from sender to receiver. Phones step in index order.
  void Frames(int count) {
    for (int f = 0; f < count; ++f) {
      service->AdvanceTime(kFrame);
      for (auto& phone : phones) phone->harness->Step();
    }
  }
  // Rounds to the nearest whole frame: 0.5 s is 15 frames. Without the added 0.5, a quotient that
  // lands just under a whole number would lose a frame in the cast.
  void Seconds(double seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5)); }

  ChatClient& Client(int i) { return *phones[static_cast<std::size_t>(i)]->client; }
  Recorder& Seen(int i) { return phones[static_cast<std::size_t>(i)]->seen; }
  void ClearSeen() {
    for (auto& phone : phones) phone->seen.lines.clear();
  }
  // One phone joins per frame, so the order of entry is u0, u1, u2 and so on. The full-channel
  // test needs this to know which phone is refused and which arrivals each of the others hears
  // about.
  void AllSubscribe(const std::string& channel, int limit) {
    for (auto& phone : phones) {
      phone->client->Subscribe(channel, limit);
      Frames(1);
    }
    Frames(1);
  }

  // Held by pointer so that a test can swap in a service with another seed. Declared before
  // phones, so the phones and their clients are destroyed first.
  std::unique_ptr<InProcessChatService> service = std::make_unique<InProcessChatService>(7);
  std::vector<std::unique_ptr<Phone>> phones;
};

using Lines = std::vector<std::string>;

TEST_F(ChatNetwork, AFullChannelRefusesTheFifthAndEveryoneKnowsWhoIsIn) {
  Start(5);
  AllSubscribe("RandomMatchMaking_1_100", 4);

  const std::string name = "randommatchmaking_1_100";  // the service lower-cases names
  EXPECT_EQ(Seen(4).Matching("full"), Lines{"full " + name});
  EXPECT_EQ(Client(4).Subscribers(name), Lines{});
  EXPECT_EQ(service->ChannelSubscribers(name), (Lines{"u0", "u1", "u2", "u3"}));
  // The subscriber list on entry, then the notices of later arrivals.
  EXPECT_EQ(Client(3).Subscribers("RandomMatchMaking_1_100"), (Lines{"u0", "u1", "u2", "u3"}));
  // u0 was alone when it entered, so it hears of the three later arrivals but not of itself, nor
  // of the refused u4. u3 came in last and thus has no notice at all.
  EXPECT_EQ(Seen(0).Matching("entered"),
            (Lines{"entered " + name + " u1", "entered " + name + " u2", "entered " + name + " u3"}));
  EXPECT_TRUE(Seen(3).Matching("entered").empty());

  // A place frees up: the others hear of it and the fifth gets in.
  Client(1).Unsubscribe(name);
  Frames(1);
  EXPECT_EQ(Seen(1).Matching("unsubscribed"), Lines{"unsubscribed " + name});
  EXPECT_EQ(Seen(0).Matching("left"), Lines{"left " + name + " u1"});
  EXPECT_EQ(Client(0).Subscribers(name), (Lines{"u0", "u2", "u3"}));
  Client(4).Subscribe(name, 4);
  Frames(1);
  EXPECT_EQ(Seen(4).Matching("subscribed"), Lines{"subscribed " + name});
  EXPECT_EQ(Client(4).Subscribers(name), (Lines{"u0", "u2", "u3", "u4"}));
}

TEST_F(ChatNetwork, PublicMessagesReachEverySubscriberAndPrivateOnlyTheirTarget) {
  Start(4);
  AllSubscribe("room", 4);
  Client(3).Unsubscribe("room");
  Frames(1);
  // Drops the entry and leave notices of the setup, since u3 is later expected to have an entirely
  // empty log.
  ClearSeen();

  ASSERT_TRUE(Client(1).Publish("room", {{"W", "E"}}).ok());
  // The upper-case id still reaches u0, because user ids are lower-cased like channel names.
  ASSERT_TRUE(Client(2).SendPrivateMessage("U0", {{"W", "D"}}).ok());
  EXPECT_FALSE(Client(3).Publish("room", {{"W", "E"}}).ok());  // not in the channel
  EXPECT_FALSE(Client(3).Publish("room", std::string("\xff")).ok());
  Frames(1);

  const std::string message = R"({"W":"E"})";
  for (int i : {0, 1, 2}) EXPECT_EQ(Seen(i).Matching("public"), Lines{"public room u1 " + message}) << i;
  EXPECT_TRUE(Seen(3).lines.empty());
  EXPECT_EQ(Seen(0).Matching("private"), Lines{R"(private u2 {"W":"D"})"});
  EXPECT_TRUE(Seen(1).Matching("private").empty());
}

TEST_F(ChatNetwork, PresenceOfFollowedUsers) {
  Start(3);
  Client(0).AddFriends({"u1", "u2", "nobody"});
  Frames(1);
  EXPECT_EQ(Seen(0).lines, (Lines{"presence u1 2", "presence u2 2", "presence nobody 0"}));

  Client(1).SetOnlineStatus(5);
  Client(0).RemoveFriends({"u2"});
  Frames(1);
  Client(2).Disconnect();
  Client(1).Disconnect();
  Frames(1);
  EXPECT_EQ(Seen(0).Matching("presence").back(), "presence u1 0");
  // Three first answers, then u1 changing to 5 and u1 going offline make five. u2 disconnected as
  // well, and a notice about it would have made six.
  EXPECT_EQ(Seen(0).Matching("presence").size(), 5u);  // nothing about u2 once unfollowed
  EXPECT_EQ(Seen(1).lines, Lines{"disconnected"});
  EXPECT_FALSE(Client(1).IsConnected());
}

TEST_F(ChatNetwork, LinkDelayHoldsMessagesInServiceTimeAndKeepsTheRoomOrder) {
  Start(3);
  AllSubscribe("room", 4);
  service->SetLinkFaults("u1", {.delaySeconds = 1.0});
  ClearSeen();

  // Trace in seconds: "late" leaves at 0 and reaches the service at 1.0. "early" leaves at 0.1
  // (three frames) and takes effect at once, so it comes first in the room. At 0.6 u2 has only
  // "early". u1 gets "early" after 1.1 and its own message back after 2.0, both within the 2.6
  // that the test runs.
  ASSERT_TRUE(Client(1).Publish("room", "late").ok());  // reaches the service after 1 s
  Frames(3);
  ASSERT_TRUE(Client(0).Publish("room", "early").ok());
  Seconds(0.5);
  EXPECT_EQ(Seen(2).Matching("public"), Lines{R"(public room u0 "early")"});
  EXPECT_TRUE(Seen(1).Matching("public").empty());  // u1 hears everything a second late
  Seconds(2.0);
  const Lines order{R"(public room u0 "early")", R"(public room u1 "late")"};
  for (int i : {0, 1, 2}) EXPECT_EQ(Seen(i).Matching("public"), order) << i;
}

TEST_F(ChatNetwork, LossDuplicationAndFiltersAreDeterministic) {
  // Needs phones to be empty on entry: Start appends, so with old phones left in place Seen(1)
  // would read the log of an earlier run.
  auto received = [this](LinkFaults faults, int messages) {
    Start(2);
    AllSubscribe("room", 4);
    // Set after the joins, and replaces the user's earlier faults as a whole. In the second call
    // the lossRate of 1.0 left from the first thus goes back to its default of 0.
    service->SetLinkFaults("u1", faults);
    ClearSeen();
    for (int i = 0; i < messages; ++i) ASSERT_TRUE(Client(0).Publish("room", i).ok());
    Frames(1);
    EXPECT_EQ(Seen(0).Matching("public").size(), static_cast<std::size_t>(messages));  // the sender's link is clean
  };
  received({.lossRate = 1.0}, 10);
  EXPECT_TRUE(Seen(1).Matching("public").empty());

  phones.clear();
  received({.duplicateRate = 1.0}, 3);
  EXPECT_EQ(Seen(1).Matching("public"), (Lines{"public room u0 0", "public room u0 0", "public room u0 1",
                                               "public room u0 1", "public room u0 2", "public room u0 2"}));

  // A partial rate loses some, and the same seed loses the same ones.
  std::vector<Lines> runs;
  for (int run = 0; run < 2; ++run) {
    phones.clear();
    // A new service restarts the random sequence from the seed; going on with the old one would
    // give the second run different losses.
    service = std::make_unique<InProcessChatService>(11);
    received({.lossRate = 0.5}, 200);
    runs.push_back(Seen(1).Matching("public"));
    phones.clear();
  }
  // Of 200 messages at a rate of 0.5, about 100 should arrive, with a standard deviation near 7,
  // so both bounds lie more than five deviations away.
  EXPECT_GT(runs[0].size(), 60u);
  EXPECT_LT(runs[0].size(), 140u);
  EXPECT_EQ(runs[0], runs[1]);
}

TEST_F(ChatNetwork, AFilterDropsOrDuplicatesChosenDeliveries) {
  Start(3);
  AllSubscribe("room", 4);
  service->SetDeliveryFilter([](const Delivery& d) {
    // The receiver is tested first for a reason: value() throws on JSON that is not an object, and
    // the plain string "hi" goes only to u1, so it never gets that far.
    if (d.receiver == "u2" && d.message.value("W", "") == "E") return DeliveryFate::Drop;
    if (d.channel.empty()) return DeliveryFate::Duplicate;
    return DeliveryFate::Deliver;
  });
  ClearSeen();
  ASSERT_TRUE(Client(0).Publish("room", {{"W", "E"}}).ok());
  ASSERT_TRUE(Client(0).Publish("room", {{"W", "P"}}).ok());
  ASSERT_TRUE(Client(0).SendPrivateMessage("u1", "hi").ok());
  Frames(1);
  EXPECT_EQ(Seen(1).lines, (Lines{R"(public room u0 {"W":"E"})", R"(public room u0 {"W":"P"})",
                                  R"(private u0 "hi")", R"(private u0 "hi")"}));
  EXPECT_EQ(Seen(2).lines, Lines{R"(public room u0 {"W":"P"})"});
}

TEST_F(ChatNetwork, AFrozenDeviceGetsAndSendsNothingUntilThawed) {
  Start(3);
  AllSubscribe("room", 4);
  ClearSeen();
  service->Freeze("u2");
  ASSERT_TRUE(Client(0).Publish("room", "to all").ok());
  ASSERT_TRUE(Client(2).Publish("room", "from the frozen one").ok());
  Seconds(30);
  EXPECT_TRUE(Seen(2).lines.empty());
  EXPECT_EQ(Seen(1).lines, Lines{R"(public room u0 "to all")"});  // and no leave notice
  EXPECT_TRUE(service->IsOnline("u2"));

  service->Thaw("u2");
  Frames(1);
  const Lines order{R"(public room u0 "to all")", R"(public room u2 "from the frozen one")"};
  // u0's message was already waiting at the service, while u2's left its own side only on the
  // thaw. Hence the same order for everyone, u2 included.
  for (int i : {0, 1, 2}) EXPECT_EQ(Seen(i).Matching("public"), order) << i;
}

TEST_F(ChatNetwork, AKilledDeviceDropsOutOfEveryChannelAtOnce) {
  Start(3);
  AllSubscribe("room", 4);
  Client(0).AddFriends({"u2"});
  service->SetLinkFaults("u2", {.delaySeconds = 5});
  Frames(1);
  // Removes the first presence answer about u2, which the frame above delivered, so that the lists
  // below hold only what the kill caused.
  ClearSeen();
  ASSERT_TRUE(Client(2).Publish("room", "in flight").ok());  // still on its way: lost with the device
  service->Kill("u2");
  Frames(1);

  EXPECT_EQ(Seen(0).lines, (Lines{"left room u2", "presence u2 0"}));
  EXPECT_EQ(Seen(1).lines, Lines{"left room u2"});
  EXPECT_EQ(Seen(2).lines, Lines{"disconnected"});
  EXPECT_FALSE(Client(2).IsConnected());
  EXPECT_EQ(service->ChannelSubscribers("room"), (Lines{"u0", "u1"}));
  // Longer than the 5 s link delay, so a message that had survived the kill would have shown up by
  // now.
  Seconds(6);
  EXPECT_TRUE(Seen(1).Matching("public").empty());

  // The device comes back with a new connection.
  service->SetLinkFaults("u2", {});
  // The same client object connects again. Faults belong to the user id and outlast the
  // connection, which is why they are reset first.
  ASSERT_TRUE(Client(2).Connect({"app", "1.0.2", "u2", ""}).ok());
  Frames(1);
  EXPECT_TRUE(Client(2).IsConnected());
}

TEST_F(ChatNetwork, ASecondLoginOfTheSameUserReplacesTheFirst) {
  Start(2);
  AllSubscribe("room", 4);
  auto second = service->NewClient();
  Recorder seen;
  second->SetListener(&seen);
  ASSERT_TRUE(second->Connect({"app", "1.0.2", "U1", ""}).ok());
  Frames(1);
  // This client belongs to no Phone, so no poller serves it and the test must do so itself.
  second->Service();
  EXPECT_TRUE(seen.connected);
  EXPECT_EQ(Seen(1).Matching("disconnected"), Lines{"disconnected"});
  EXPECT_EQ(Seen(0).Matching("left"), Lines{"left room u1"});
  EXPECT_FALSE(Client(1).Connect({"app", "1.0.2", "", ""}).ok());
}

TEST_F(ChatNetwork, ChannelsAreSeparateByRegionAndVersion) {
  Start(1);
  auto other = service->NewClient();
  Recorder seen;
  other->SetListener(&seen);
  // Both clients leave the region empty, so only the version differs. With a limit of 1, a shared
  // room would already be full with u0.
  ASSERT_TRUE(other->Connect({"app", "1.0.3", "v", ""}).ok());
  Client(0).Subscribe("room", 1);
  Frames(1);
  other->Subscribe("room", 1);
  Frames(1);
  other->Service();
  EXPECT_EQ(seen.Matching("subscribed"), Lines{"subscribed room"});  // not full: a room of its own version
  EXPECT_EQ(other->Region(), InProcessChatService::kDefaultRegion);
}

}  // namespace
}  // namespace platform::chat
