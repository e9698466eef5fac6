// The XMPP client against a private Prosody with the project's configuration and modules: logins
// that must be refused, the room rules, input that must be dropped, and a connection that breaks.
#include "platform/chat/xmpp/XmppChatClient.h"

#include <chrono>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <strophe.h>

#include "engine/testing/Harness.h"
#include "platform/chat/ChatToken.h"
#include "platform/chat/SelfHostedTokenSource.h"
#include "platform/testing/ChatRecorder.h"
#include "platform/testing/LocalChatServer.h"

namespace platform::chat {
namespace {

using Lines = std::vector<std::string>;

// Token expiries in these tests are whole seconds on this clock, so Now() + 600 is ten minutes
// ahead and Now() - 1 has just passed.
std::int64_t Now() { return static_cast<std::int64_t>(std::time(nullptr)); }

// Hands out one fixed token, whatever the user id.
class FixedTokenSource final : public ChatTokenSource {
 public:
  explicit FixedTokenSource(std::string token) : token_(std::move(token)) {}
  // Only keeps the callback; the answer comes from a later Service. A second request before that
  // replaces the first, whose callback is then not run.
  void RequestToken(std::string_view, Callback done) override { pending_ = std::move(done); }
  void Service() override {
    if (auto done = std::move(pending_)) {
      // A moved-from std::function may still hold something, so it is emptied by hand. This
      // happens before done runs, because done may ask for another token and that new callback
      // must survive.
      pending_ = nullptr;
      done(token_);
    }
  }

 private:
  std::string token_;
  Callback pending_;
};

// A bare XMPP session that sends whatever XML a test writes, as a misbehaving client would.
class RawSession {
 public:
  // Blocks until the session is up or the turns below run out. A failed login is not reported from
  // here, so a test has to check Connected() before it sends anything.
  RawSession(const std::string& address, const std::string& userId, const std::string& token) {
    ctx_ = xmpp_ctx_new(nullptr, nullptr);
    conn_ = xmpp_conn_new(ctx_);
    xmpp_conn_set_flags(conn_, XMPP_CONN_FLAG_DISABLE_SM);
    xmpp_conn_set_jid(conn_, (userId + "@quorrel/raw").c_str());
    xmpp_conn_set_pass(conn_, token.c_str());
    const auto colon = address.rfind(':');
    xmpp_connect_client(conn_, address.substr(0, colon).c_str(),
                        static_cast<unsigned short>(std::stoi(address.substr(colon + 1))), OnConnection, this);
    // At most 300 turns that wait up to 10 ms each, so a login that does not succeed gives up
    // after about three seconds.
    for (int i = 0; i < 300 && !connected_; ++i) xmpp_run_once(ctx_, 10);
  }
  ~RawSession() {
    // The connection lives in the context and has to be released before it.
    xmpp_conn_release(conn_);
    xmpp_ctx_free(ctx_);
  }
  bool Connected() const { return connected_; }
  void Send(const std::string& xml) {
    // The library call formats like printf. Passing the XML as an argument keeps a percent sign in
    // it from being read as a format.
    xmpp_send_raw_string(conn_, "%s", xml.c_str());
    Pump(50);
  }
  void Pump(int milliseconds) {
    // Whole turns of 5 ms: the 50 from Send makes ten turns, and anything below 5 makes none.
    for (int i = 0; i < milliseconds / 5; ++i) xmpp_run_once(ctx_, 5);
  }
  // Searches the stanzas as the library writes them out again, with attributes in double quotes.
  // That is why a test looks for code="201" although it writes its own XML with single quotes.
  bool Received(const std::string& fragment) const {
    for (const auto& stanza : received_) {
      if (stanza.find(fragment) != std::string::npos) return true;
    }
    return false;
  }

 private:
  static void OnConnection(xmpp_conn_t* conn, xmpp_conn_event_t event, int, xmpp_stream_error_t*, void* userdata) {
    auto* self = static_cast<RawSession*>(userdata);
    // Other events are ignored and connected_ is not cleared again, so Connected() says that the
    // session came up, not that it still stands.
    if (event != XMPP_CONN_CONNECT) return;
    self->connected_ = true;
    // Null for namespace, name and type matches every stanza, errors included.
    xmpp_handler_add(conn, OnStanza, nullptr, nullptr, nullptr, self);
  }
  static int OnStanza(xmpp_conn_t*, xmpp_stanza_t* stanza, void* userdata) {
    auto* self = static_cast<RawSession*>(userdata);
    char* text = nullptr;
    std::size_t size = 0;
    // The library allocates the text, so it goes back through xmpp_free with the same context once
    // it is copied.
    if (xmpp_stanza_to_text(stanza, &text, &size) == XMPP_EOK) {
      self->received_.emplace_back(text, size);
      xmpp_free(self->ctx_, text);
    }
    // A non-zero result keeps the handler installed; zero would remove it after the first stanza.
    return 1;
  }

  xmpp_ctx_t* ctx_ = nullptr;
  xmpp_conn_t* conn_ = nullptr;
  bool connected_ = false;
  std::vector<std::string> received_;
};

// Gives each test its own running server and a list of clients, each with a recorder of what its
// listener heard. Nothing moves by itself: Step services every phone once, and RunUntil and Run
// repeat it, so a test waits by running frames. Members are destroyed in reverse order, so the
// phones go before the harness and the server they use.
class XmppChat : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp also keeps the test's body from running.
    if (!LocalChatServer::Installed()) GTEST_SKIP() << "prosody is not installed";
    const auto started = server.Start();
    ASSERT_TRUE(started.ok()) << started.error().message;
    key = LoadTokenKey(server.KeyFile()).value();
    tokens = std::make_shared<SelfHostedTokenSource>(key);
  }

  struct Phone {
    std::unique_ptr<XmppChatClient> client;
    ChatRecorder seen;
  };
  // Only starts the connection; the test still has to run frames until the phone is connected. The
  // phone sits behind a unique_ptr, so the returned reference and the listener pointer stay good
  // when the list grows. Without a source of its own it uses the fixture's shared one.
  Phone& AddPhone(const std::string& userId, std::shared_ptr<ChatTokenSource> source = nullptr) {
    auto phone = std::make_unique<Phone>();
    phone->client = std::make_unique<XmppChatClient>(
        XmppClientOptions{.defaultServer = server.Address(), .reconnectFirstPause = 0.2}, source ? source : tokens);
    phone->client->SetListener(&phone->seen);
    EXPECT_TRUE(phone->client->Connect({"app", "1.0.2", userId, ""}).ok());
    phones.push_back(std::move(phone));
    return *phones.back();
  }
  // One frame for every phone. A RawSession is not driven here: it moves in its constructor, Send
  // and Pump, so a test pumps it to see what the server answered.
  void Step() {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    engine::DeviceScope scope(harness.device());
    for (auto& phone : phones) phone->client->Service();
  }
  // The condition is checked before the first step, so one that already holds returns at once.
  // False means the time ran out.
  bool RunUntil(const std::function<bool()>& done, double seconds = 5) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() >= end) return false;
      Step();
    }
    return true;
  }
  // The condition is never true, so this runs for the full time; tests use it to show that
  // something does not happen.
  void Run(double seconds) {
    RunUntil([] { return false; }, seconds);
  }
  bool Logged(const std::string& fragment) { return harness.device().GetLog().Contains(fragment); }

  LocalChatServer server;
  std::string key;
  std::shared_ptr<SelfHostedTokenSource> tokens;
  engine::Harness harness{engine::Harness::Options{.name = "phone"}};
  std::vector<std::unique_ptr<Phone>> phones;
};

TEST_F(XmppChat, LoginsWithAnyTokenButOneSignedForThisUserAndStillValidAreRefused) {
  std::string tampered = MakeChatToken(key, "u0", Now() + 600).value();
  // The first dot at or after index 4 stands before the expiry, whose ten digits are replaced by a
  // later time. The signature stays as it was and no longer fits the text.
  tampered.replace(tampered.find('.', 4) + 1, 10, std::to_string(Now() + 7200));
  std::string upperCase = MakeChatToken(key, "u0", Now() + 600).value();
  // From the last dot on, digits stay and letters change case, so a signature compared without
  // regard to case would let this token in.
  for (std::size_t k = upperCase.rfind('.'); k < upperCase.size(); ++k) upperCase[k] = static_cast<char>(std::toupper(upperCase[k]));
  const std::vector<std::pair<std::string, std::string>> refused{
      {"another user's token", MakeChatToken(key, "u1", Now() + 600).value()},
      {"an expired token", MakeChatToken(key, "u0", Now() - 1).value()},
      {"a token signed with another key", MakeChatToken("forged-key-forged-key-forged-key", "u0", Now() + 600).value()},
      {"a token whose expiry was moved", tampered},
      {"a signature in upper case", upperCase},
      {"no token at all", ""},
      {"a password", "secret"},
  };
  for (const auto& [what, token] : refused) {
    Phone& phone = AddPhone("u0", std::make_shared<FixedTokenSource>(token));
    ASSERT_TRUE(RunUntil([&] { return phone.seen.Saw("disconnected"); })) << what;
    EXPECT_FALSE(phone.seen.Saw("connected")) << what;
    EXPECT_EQ(phone.client->LastDisconnectReason(), DisconnectReason::Refused) << what;
    // A refusal is final: the client does not try again by itself.
    Run(0.3);
    // The 0.3 s are longer than the first pause of 0.2 s that AddPhone sets, so an automatic
    // reconnect would have begun by now.
    EXPECT_EQ(phone.seen.lines, Lines{"disconnected"}) << what;
  }
  // The same user and kind of source with a good token gets in, which shows that the refusals
  // above came from the tokens and not from the setup.
  Phone& genuine = AddPhone("u0", std::make_shared<FixedTokenSource>(MakeChatToken(key, "u0", Now() + 600).value()));
  EXPECT_TRUE(RunUntil([&] { return genuine.seen.connected; }));
}

TEST_F(XmppChat, ANicknameThatIsNotTheAccountIsRefusedInRooms) {
  Phone& u1 = AddPhone("u1");
  ASSERT_TRUE(RunUntil([&] { return u1.seen.connected; }));
  u1.client->Subscribe("room", 4);
  ASSERT_TRUE(RunUntil([&] { return u1.seen.Saw("subscribed room"); }));

  RawSession impostor(server.Address(), "u0", MakeChatToken(key, "u0", Now() + 600).value());
  ASSERT_TRUE(impostor.Connected());
  // The room's address carries the application version in front of the channel name. The nickname
  // u1 is already taken here, while u2 in the next request is free, so that one can be refused
  // only for not being the account u0.
  impostor.Send("<presence to='1.0.2~room@rooms.quorrel/u1'><x xmlns='http://jabber.org/protocol/muc'/></presence>");
  impostor.Send("<presence to='1.0.2~room@rooms.quorrel/u2'><x xmlns='http://jabber.org/protocol/muc'/></presence>");
  impostor.Pump(200);
  EXPECT_TRUE(impostor.Received("not-acceptable"));
  Run(0.2);
  EXPECT_EQ(u1.client->Subscribers("room"), Lines{"u1"});
  EXPECT_TRUE(u1.seen.Matching("entered").empty());
}

TEST_F(XmppChat, ARoomStaysLockedUntilItsCreatorSetsTheLimitThenRefusesWhoeverComesPastIt) {
  // A raw session creates the room because it can leave out the configuration. By the multi-user
  // chat rules the new room then stays locked.
  RawSession creator(server.Address(), "c0", MakeChatToken(key, "c0", Now() + 600).value());
  ASSERT_TRUE(creator.Connected());
  creator.Send("<presence to='1.0.2~table@rooms.quorrel/c0'><x xmlns='http://jabber.org/protocol/muc'/></presence>");
  // Status 201 tells the occupant that its join created the room.
  ASSERT_TRUE(creator.Received("code=\"201\""));

  Phone& u1 = AddPhone("u1");
  ASSERT_TRUE(RunUntil([&] { return u1.seen.connected; }));
  u1.client->Subscribe("table", 4);
  Run(0.4);  // locked: the joiner keeps trying the same name
  // At the default pause of 0.1 s, the 0.4 s cover about four of the 50 allowed retries, so the
  // client is still waiting and has reported neither success nor failure.
  EXPECT_TRUE(u1.seen.Matching("subscribed").empty());
  EXPECT_TRUE(u1.seen.Matching("full").empty());
  EXPECT_TRUE(u1.seen.Matching("failed").empty());

  // Submitting the owner's form unlocks the room and sets its limit to 2.
  creator.Send(
      "<iq type='set' id='c1' to='1.0.2~table@rooms.quorrel'><query xmlns='http://jabber.org/protocol/muc#owner'>"
      "<x xmlns='jabber:x:data' type='submit'>"
      "<field var='FORM_TYPE'><value>http://jabber.org/protocol/muc#roomconfig</value></field>"
      "<field var='muc#roomconfig_maxusers'><value>2</value></field></x></query></iq>");
  ASSERT_TRUE(RunUntil([&] { return u1.seen.Saw("subscribed table"); }));
  EXPECT_EQ(u1.client->Subscribers("table"), (Lines{"c0", "u1"}));

  Phone& u2 = AddPhone("u2");
  ASSERT_TRUE(RunUntil([&] { return u2.seen.connected; }));
  u2.client->Subscribe("table", 4);
  // The creator's limit counts, not the 4 that u1 and u2 ask for: c0 and u1 fill both places, so
  // u2 finds the room full.
  ASSERT_TRUE(RunUntil([&] { return u2.seen.Saw("full table"); }));
}

TEST_F(XmppChat, InputThatDoesNotFitIsDroppedWithOneLineAndTheRestStillArrives) {
  Phone& u0 = AddPhone("u0");
  ASSERT_TRUE(RunUntil([&] { return u0.seen.connected; }));
  u0.client->SetOnlineStatus(kStatusOnline);
  // Removes the "connected" line, so the comparison below sees just what the stranger caused.
  u0.seen.lines.clear();
  RawSession stranger(server.Address(), "x9", MakeChatToken(key, "x9", Now() + 600).value());
  ASSERT_TRUE(stranger.Connected());
  const std::string to = "to='u0@quorrel/game'";
  stranger.Send("<message type='chat' " + to + "><body>not json</body></message>");
  // Valid JSON, but its 71,680 letters exceed the 65,536 bytes of kMaxMessageBytes, so its size is
  // the reason it is dropped.
  stranger.Send("<message type='chat' " + to + "><body>\"" + std::string(70 * 1024, 'a') + "\"</body></message>");
  // A room message that comes straight from a user's address instead of from a room.
  stranger.Send("<message type='groupchat' " + to + "><body>{}</body></message>");
  stranger.Send("<presence " + to + "/>");
  stranger.Send("<message type='chat' " + to + "><body>{\"ok\":1}</body></message>");
  // The good message went last on the same session and the server keeps the order, so once it is
  // here the four before it have been handled.
  ASSERT_TRUE(RunUntil([&] { return u0.seen.Saw("private x9 {\"ok\":1}"); }));
  EXPECT_EQ(u0.seen.lines, Lines{"private x9 {\"ok\":1}"});
  EXPECT_TRUE(Logged("dropped a message that is not JSON"));
  EXPECT_TRUE(Logged("dropped an oversized message"));
  EXPECT_TRUE(Logged("dropped a room message from an unknown sender"));
  EXPECT_TRUE(Logged("dropped the presence of x9, who is not followed"));
  EXPECT_TRUE(u0.client->IsConnected());
}

TEST_F(XmppChat, AMessageTooLargeForTheServerIsRefusedBeforeItIsSent) {
  Phone& u0 = AddPhone("u0");
  ASSERT_TRUE(RunUntil([&] { return u0.seen.connected; }));
  // The letters alone fill the limit of 65,536 bytes; the two quotes of the JSON string take it
  // past.
  EXPECT_FALSE(u0.client->SendPrivateMessage("u1", std::string(XmppChatClient::kMaxMessageBytes, 'a')).ok());
  // Quotes grow six-fold on the wire.
  EXPECT_FALSE(u0.client->SendPrivateMessage("u1", nlohmann::json::array_t(20000, "")).ok());
  Run(0.2);
  EXPECT_TRUE(u0.client->IsConnected());
}

TEST_F(XmppChat, ABrokenConnectionIsReportedAndMadeAgainWhenTheServerIsBack) {
  Phone& u0 = AddPhone("u0");
  ASSERT_TRUE(RunUntil([&] { return u0.seen.connected; }));
  u0.client->Subscribe("room", 4);
  ASSERT_TRUE(RunUntil([&] { return u0.seen.Saw("subscribed room"); }));

  server.Stop();
  ASSERT_TRUE(RunUntil([&] { return !u0.seen.connected; }));
  EXPECT_EQ(u0.client->LastDisconnectReason(), DisconnectReason::Dropped);
  EXPECT_TRUE(u0.client->SubscribedChannels().empty());
  Run(0.5);  // attempts while the server is away fail quietly

  ASSERT_TRUE(server.Start().ok());
  ASSERT_TRUE(RunUntil([&] { return u0.seen.connected; }, 10));
  // The exact list shows two things: the failed attempts in between added no line, and the room
  // was not entered again, so the owner has to subscribe anew.
  EXPECT_EQ(u0.seen.lines, (Lines{"connected", "subscribed room", "disconnected", "connected"}));
  EXPECT_TRUE(u0.client->IsConnected());
}

TEST_F(XmppChat, AServerThatIsNotThereIsReportedWithoutAHang) {
  const std::string address = server.Address();
  server.Stop();
  Phone& u0 = AddPhone("u0");
  // Three seconds are less than the default connectTimeout of 10, so the report has to come from
  // the failed connection and not from the timeout.
  ASSERT_TRUE(RunUntil([&] { return u0.seen.Saw("disconnected"); }, 3));
  EXPECT_EQ(u0.client->LastDisconnectReason(), DisconnectReason::Unreachable);
  EXPECT_FALSE(u0.client->IsConnected());
  // The game's retry is a new Connect.
  ASSERT_TRUE(server.Start().ok());
  // The client keeps the address it was built with. A server restarted elsewhere would make the
  // next Connect fail for another reason.
  ASSERT_EQ(server.Address(), address);
  ASSERT_TRUE(u0.client->Connect({"app", "1.0.2", "u0", ""}).ok());
  EXPECT_TRUE(RunUntil([&] { return u0.seen.connected; }));
}

TEST_F(XmppChat, DifferentApplicationVersionsNeverShareARoom) {
  Phone& u0 = AddPhone("u0");
  // Built by hand because AddPhone always connects as version 1.0.2. It joins phones below so that
  // Step services it too.
  auto other = std::make_unique<Phone>();
  other->client = std::make_unique<XmppChatClient>(XmppClientOptions{.defaultServer = server.Address()}, tokens);
  other->client->SetListener(&other->seen);
  ASSERT_TRUE(other->client->Connect({"app", "1.0.3", "u1", ""}).ok());
  Phone& u1 = *other;
  phones.push_back(std::move(other));
  ASSERT_TRUE(RunUntil([&] { return u0.seen.connected && u1.seen.connected; }));
  u0.client->Subscribe("randommatchmaking_1_100", 4);
  u1.client->Subscribe("randommatchmaking_1_100", 4);
  ASSERT_TRUE(RunUntil([&] { return u0.seen.Saw("subscribed randommatchmaking_1_100") && u1.seen.Saw("subscribed randommatchmaking_1_100"); }));
  Run(0.1);
  // Both asked for the same channel, but the version is part of the room's address, so each is
  // alone in its own room.
  EXPECT_EQ(u0.client->Subscribers("randommatchmaking_1_100"), Lines{"u0"});
  EXPECT_EQ(u1.client->Subscribers("randommatchmaking_1_100"), Lines{"u1"});
}

}  // namespace
}  // namespace platform::chat
