// What the game relies on from a chat client, checked against both kinds: the in-process service
// and the XMPP client over a private Prosody started by the test.
#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/chat/InProcessChatService.h"
#include "platform/chat/SelfHostedTokenSource.h"
#include "platform/chat/xmpp/XmppChatClient.h"
#include "platform/testing/ChatRecorder.h"
#include "platform/testing/LocalChatServer.h"

namespace platform::chat {
namespace {

using Lines = std::vector<std::string>;

// One kind of service: makes clients and lets time pass.
class Backend {
 public:
  virtual ~Backend() = default;
  // Must succeed before NewClient is called: the Prosody kind has no running server and no token
  // source until then.
  virtual engine::Status Start() = 0;
  virtual std::unique_ptr<ChatClient> NewClient() = 0;
  virtual std::string Region() const = 0;
  virtual void Pass(double seconds) = 0;
};

// Time is simulated here. Pass moves the service's own clock, so a test that waits 5 seconds never
// sleeps.
class InProcessBackend final : public Backend {
 public:
  engine::Status Start() override { return {}; }
  std::unique_ptr<ChatClient> NewClient() override { return service_.NewClient(); }
  // An empty region makes the service use its default one.
  std::string Region() const override { return {}; }
  void Pass(double seconds) override { service_.AdvanceTime(seconds); }

 private:
  InProcessChatService service_{3};
};

// Time is real here. Pass sleeps, so each step of a test takes at least 5 milliseconds.
class ProsodyBackend final : public Backend {
 public:
  engine::Status Start() override {
    // The key file is read only after the server has started, and tokens_ stays null until the key
    // is loaded.
    if (auto started = server_.Start(); !started) return started;
    auto key = LoadTokenKey(server_.KeyFile());
    if (!key) return key.error();
    tokens_ = std::make_shared<SelfHostedTokenSource>(key.value());
    return {};
  }
  std::unique_ptr<ChatClient> NewClient() override {
    return std::make_unique<XmppChatClient>(XmppClientOptions{.defaultServer = server_.Address()}, tokens_);
  }
  std::string Region() const override { return server_.Address(); }
  void Pass(double seconds) override { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

 private:
  LocalChatServer server_;
  std::shared_ptr<SelfHostedTokenSource> tokens_;
};

// One simulated device: a client and the recorder that listens to it. The client is given a
// pointer to seen, so a Phone must not move once connected.
struct Phone {
  std::unique_ptr<ChatClient> client;
  ChatRecorder seen;
  std::string userId;
};

// Runs each test once per kind of service. A test acts on a client, steps until the recorders show
// the effect and then compares the recorded lines. Clients are serviced only by Step, so waiting
// always means stepping.
class ChatClientContract : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    if (GetParam() == "prosody") {
      // A skip in SetUp keeps the test body from running, so a machine without Prosody reports a
      // skip and not a failure.
      if (!LocalChatServer::Installed()) GTEST_SKIP() << "prosody is not installed";
      backend = std::make_unique<ProsodyBackend>();
    } else {
      backend = std::make_unique<InProcessBackend>();
    }
    const auto started = backend->Start();
    ASSERT_TRUE(started.ok()) << started.error().message;
  }

  // The returned reference stays valid when more phones are added, because the vector holds
  // pointers and not the phones themselves.
  Phone& AddPhone(const std::string& userId) {
    auto phone = std::make_unique<Phone>();
    phone->userId = userId;
    phone->client = backend->NewClient();
    phone->client->SetListener(&phone->seen);
    // An ok here means only that the attempt has begun; callers wait for seen.connected.
    // ASSERT_TRUE would not compile in a function that returns a value.
    EXPECT_TRUE(phone->client->Connect({"app", "1.0.2", userId, backend->Region()}).ok());
    phones.push_back(std::move(phone));
    return *phones.back();
  }
  // Phones u0..u(count-1), connected and online.
  void Start(int count) {
    for (int i = 0; i < count; ++i) AddPhone("u" + std::to_string(i));
    ASSERT_TRUE(RunUntil([&] {
      for (auto& phone : phones) {
        if (!phone->seen.connected) return false;
      }
      return true;
    }));
    // The logs are cleared at the end so that a test does not find the lines of connecting among
    // its own.
    for (auto& phone : phones) {
      phone->client->SetOnlineStatus(kStatusOnline);
      phone->seen.lines.clear();
    }
  }

  // One frame: time moves first, then every client is serviced in the order the phones were added.
  void Step() {
    backend->Pass(kFrame);
    for (auto& phone : phones) phone->client->Service();
  }
  // The condition is checked before the first step, so one already met costs no time, and once
  // more after the last. The default of 5 seconds makes about 1000 steps of 0.005.
  bool RunUntil(const std::function<bool()>& done, double seconds = 5) {
    for (double passed = 0; passed < seconds; passed += kFrame) {
      if (done()) return true;
      Step();
    }
    return done();
  }
  // Lets whatever is on its way arrive.
  void Settle() {
    // Ten frames are 0.05 seconds.
    for (int i = 0; i < 10; ++i) Step();
  }

  ChatClient& Client(int i) { return *phones[static_cast<std::size_t>(i)]->client; }
  ChatRecorder& Seen(int i) { return phones[static_cast<std::size_t>(i)]->seen; }
  // True means that an answer came, not that it was yes: full and failed end the wait too. Only
  // lines recorded after this call count, so the answer to an earlier Subscribe cannot end it.
  bool SubscribeAndWait(int i, const std::string& channel, int limit) {
    const std::size_t before = Seen(i).lines.size();
    Client(i).Subscribe(channel, limit);
    return RunUntil([&] {
      for (std::size_t k = before; k < Seen(i).lines.size(); ++k) {
        const std::string& line = Seen(i).lines[k];
        if (line.rfind("subscribed", 0) == 0 || line.rfind("full", 0) == 0 || line.rfind("failed", 0) == 0) return true;
      }
      return false;
    });
  }

  static constexpr double kFrame = 0.005;
  std::unique_ptr<Backend> backend;
  // Declared after backend and therefore destroyed before it, so the clients go while their
  // service still exists.
  std::vector<std::unique_ptr<Phone>> phones;
};

TEST_P(ChatClientContract, AFullChannelRefusesTheFifthAndEveryoneKnowsWhoIsIn) {
  Start(5);
  // Each phone waits for its answer before the next one asks, which fixes the order of entry as u0
  // to u4. The limit of 4 leaves no place for u4.
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(SubscribeAndWait(i, "RandomMatchMaking_1_100", 4)) << i;
  Settle();

  const std::string name = "randommatchmaking_1_100";  // names come back in lower case
  EXPECT_EQ(Seen(4).Matching("full"), Lines{"full " + name});
  EXPECT_EQ(Client(4).Subscribers(name), Lines{});
  // Those already in come in the service's order, later arrivals after them.
  Lines present = Client(3).Subscribers("RandomMatchMaking_1_100");
  ASSERT_EQ(present.size(), 4u);
  EXPECT_EQ(present.back(), "u3");
  // Only the last place, u3's own, is fixed by the contract, so the rest is compared without
  // regard to order.
  std::sort(present.begin(), present.end());
  EXPECT_EQ(present, (Lines{"u0", "u1", "u2", "u3"}));
  EXPECT_EQ(Client(0).SubscribedChannels(), Lines{name});
  EXPECT_EQ(Seen(0).Matching("entered"),
            (Lines{"entered " + name + " u1", "entered " + name + " u2", "entered " + name + " u3"}));
  // The last to enter learns of the others from its list, not from entered notices.
  EXPECT_TRUE(Seen(3).Matching("entered").empty());

  // A place frees up: the others hear of it and the fifth gets in.
  Client(1).Unsubscribe(name);
  ASSERT_TRUE(RunUntil([&] { return Seen(0).Saw("left " + name + " u1"); }));
  EXPECT_EQ(Seen(1).Matching("unsubscribed"), Lines{"unsubscribed " + name});
  EXPECT_EQ(Client(0).Subscribers(name), (Lines{"u0", "u2", "u3"}));  // u0 entered first: the list is its own
  ASSERT_TRUE(SubscribeAndWait(4, name, 4));
  // The wait above would also have ended on a second full, so the outcome is checked here.
  EXPECT_TRUE(Seen(4).Saw("subscribed " + name));
}

TEST_P(ChatClientContract, RoomMessagesReachEveryMemberInOrderAndPrivateOnesOnlyTheirTarget) {
  Start(3);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(SubscribeAndWait(i, "room", 4));
  Settle();
  for (auto& phone : phones) phone->seen.lines.clear();

  for (int n = 1; n <= 3; ++n) ASSERT_TRUE(Client(0).Publish("room", {{"n", n}}).ok());
  ASSERT_TRUE(Client(1).Publish("room", {{"m", 1}}).ok());
  // The target is written in upper case and must still reach u1.
  ASSERT_TRUE(Client(2).SendPrivateMessage("U1", {{"p", "x"}}).ok());
  ASSERT_TRUE(RunUntil([&] { return Seen(2).Matching("public").size() == 4 && Seen(1).Saw("private u2 {\"p\":\"x\"}"); }));
  // The wait ends as soon as the expected lines are there; these extra frames give a stray or
  // repeated message the time to show up.
  Settle();

  // One order for everybody, the sender's copy included, and each sender's messages in its order.
  const Lines order = Seen(0).Matching("public");
  for (int i = 1; i < 3; ++i) EXPECT_EQ(Seen(i).Matching("public"), order) << i;
  Lines fromU0;
  for (const auto& line : order) {
    if (line.rfind("public room u0 ", 0) == 0) fromU0.push_back(line);
  }
  EXPECT_EQ(fromU0, (Lines{"public room u0 {\"n\":1}", "public room u0 {\"n\":2}", "public room u0 {\"n\":3}"}));
  // Where u1's message falls among those of u0 is left open; it must only come exactly once.
  EXPECT_EQ(std::count(order.begin(), order.end(), "public room u1 {\"m\":1}"), 1);
  EXPECT_EQ(Seen(1).Matching("private"), Lines{"private u2 {\"p\":\"x\"}"});
  EXPECT_TRUE(Seen(0).Matching("private").empty());
  EXPECT_TRUE(Seen(2).Matching("private").empty());

  // Nothing goes to a room not held, nor while disconnected.
  EXPECT_FALSE(Client(0).Publish("elsewhere", {{"n", 3}}).ok());
  // No step follows, so the two refusals below must come from what the client itself knows.
  Client(2).Disconnect();
  EXPECT_FALSE(Client(2).Publish("room", {{"n", 4}}).ok());
  EXPECT_FALSE(Client(2).SendPrivateMessage("u0", {{"n", 5}}).ok());
}

TEST_P(ChatClientContract, FollowersSeeAFriendComeAndGo) {
  Start(2);
  // Lets u1's online status reach the service first, so that following must report a status set
  // earlier and not just later changes.
  Settle();
  Client(0).AddFriends({"U1"});
  ASSERT_TRUE(RunUntil([&] { return Seen(0).Saw("presence u1 2"); }));

  Client(1).Disconnect();
  ASSERT_TRUE(RunUntil([&] { return Seen(0).Saw("presence u1 0"); }));
  EXPECT_TRUE(Seen(1).Saw("disconnected"));

  // After unfollowing, nothing more arrives about that user.
  Client(0).RemoveFriends({"u1"});
  Settle();
  // Cleared only after settling, so a presence line already on its way when u1 was unfollowed does
  // not count.
  Seen(0).lines.clear();
  ASSERT_TRUE(Client(1).Connect({"app", "1.0.2", "u1", backend->Region()}).ok());
  ASSERT_TRUE(RunUntil([&] { return Seen(1).connected; }));
  Client(1).SetOnlineStatus(kStatusOnline);
  Settle();
  EXPECT_TRUE(Seen(0).Matching("presence").empty());
}

TEST_P(ChatClientContract, ANewLoginOfTheSameUserReplacesTheOldOne) {
  Start(1);
  ASSERT_TRUE(SubscribeAndWait(0, "room", 4));
  Phone& again = AddPhone("u0");
  ASSERT_TRUE(RunUntil([&] { return again.seen.connected && !Seen(0).connected; }));
  EXPECT_TRUE(Seen(0).Saw("disconnected"));
  EXPECT_FALSE(Client(0).IsConnected());
  // The old session does not come back and push the new one out.
  for (int i = 0; i < 60; ++i) Step();
  EXPECT_TRUE(again.client->IsConnected());
  EXPECT_FALSE(Seen(0).connected);
}

TEST_P(ChatClientContract, ConnectRefusesUnusableSettingsAtOnce) {
  auto client = backend->NewClient();
  EXPECT_FALSE(client->Connect({"app", "1.0.2", "", backend->Region()}).ok());
  EXPECT_FALSE(client->Connect({"", "1.0.2", "u0", backend->Region()}).ok());
  EXPECT_FALSE(client->Connect({"app", "1.0.2", "u/0", backend->Region()}).ok());
  // The same client is used throughout: a refused Connect must leave it free to connect, while an
  // accepted one blocks the next call even before the connection is up.
  ASSERT_TRUE(client->Connect({"app", "1.0.2", "u0", backend->Region()}).ok());
  EXPECT_FALSE(client->Connect({"app", "1.0.2", "u0", backend->Region()}).ok());
}

// The parameter becomes the last part of the test name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, ChatClientContract, ::testing::Values("inprocess", "prosody"),
                         [](const auto& kind) { return kind.param; });

}  // namespace
}  // namespace platform::chat
