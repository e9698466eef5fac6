// The game's own online connection, against a real chat server and a real quorrel-cloud that holds
// its key: every player comes online under an id the chat server accepted a signed login for
// (a player who never signed in through an anonymous account made on the way, a player linked to
// the social network under the social id), and follows to the new account's id after registering;
// settings that cannot work leave the game offline and say why.
#include "app/OnlineWiring.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "accounts/profile/ProfileHandler.h"
#include "accounts/screens/testing/AccountApp.h"
#include "accounts/server/AccountHooks.h"
#include "accounts/server/ServerHandler.h"
#include "multiplayer/MultiplayerHandler.h"
#include "platform/chat/SelfHostedTokenSource.h"
#include "platform/chat/ServerChatClient.h"
#include "platform/testing/ChatRecorder.h"
#include "platform/testing/LocalChatServer.h"
#include "server/cloud/testing/CloudTestServer.h"

namespace quorrel {
namespace {

std::string LogTail(testing::AccountApp& app) {
  const auto& lines = app.harness.device().GetLog().Lines();
  std::string tail;
  for (std::size_t i = lines.size() > 30 ? lines.size() - 30 : 0; i < lines.size(); ++i) tail += lines[i] + "\n";
  return tail;
}

bool Online() {
  const MultiplayerHandler* connection = MultiplayerHandler::Instance();
  return connection && connection->IsConnected();
}

// A chat user of the test's own (its login signed with the chat server's key) that follows
// players' presence as a friend does: what the chat server tells others about them.
class PresenceWatcher {
 public:
  explicit PresenceWatcher(const platform::chat::LocalChatServer& server) {
    auto key = platform::chat::LoadTokenKey(server.KeyFile());
    auto address = platform::chat::ParseServerAddress(server.Address());
    if (!key || !address) return;
    auto client = platform::chat::NewServerChatClient(
        address.value(), std::make_shared<platform::chat::SelfHostedTokenSource>(key.value()));
    if (!client) return;
    client_ = std::move(client).value();
    client_->SetListener(&seen);
    (void)client_->Connect({.appId = "quorrel", .appVersion = "1.0.2", .userId = "watcher", .region = server.Address()});
  }
  ~PresenceWatcher() {
    if (client_) client_->SetListener(nullptr);
  }
  // Serviced as a condition of the app's waits.
  bool Sees(const std::string& line) {
    if (!client_) return false;
    client_->Service();
    return seen.Saw(line);
  }
  // Once connected: presence reaches a user who is online itself.
  void Follow(const std::string& userId) {
    if (!client_) return;
    client_->SetOnlineStatus(platform::chat::kStatusOnline);
    client_->AddFriends({userId});
  }

  platform::chat::ChatRecorder seen;

 private:
  std::unique_ptr<platform::chat::ChatClient> client_;
};

// One chat server and one quorrel-cloud with its key for the whole binary; every test's player
// is a fresh device, so its accounts are its own.
class OnlinePlayFlowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!platform::chat::LocalChatServer::Installed()) return;
    chat_ = new platform::chat::LocalChatServer();
    if (!chat_->Start().ok()) return;
    cloud_ = new cloud::testing::CloudTestServer(cloud::testing::Engine::Sqlite,
                                                 {"--chat-key-file", chat_->KeyFile().string()});
  }
  static void TearDownTestSuite() {
    delete cloud_;
    delete chat_;
    cloud_ = nullptr;
    chat_ = nullptr;
  }
  void SetUp() override {
    if (!cloud_) GTEST_SKIP() << "the chat server is not installed or did not start";
  }

  // Waits for the control, lets its screen slide or fade in, then taps it.
  static bool TapWhenShown(testing::AccountApp& app, std::string_view control) {
    if (!app.Await([&] { return app.harness.Find(control) != nullptr; }, 10)) return false;
    app.harness.Advance(0.5);
    return app.harness.Tap(control);
  }
  // The menu's online play: "MultiPlayer", then "Play" on the mode selection, which starts the search.
  static bool StartOnlineSearch(testing::AccountApp& app) {
    return TapWhenShown(app, "MultiPlayer") && TapWhenShown(app, "Play");
  }

  // The account service's anonymous sign-in, as no screen offers it; its answer, none within the wait.
  static std::optional<ResponseType> SignInAnonymously(testing::AccountApp& app) {
    std::optional<ResponseType> signedIn;
    ServerHandler::Instance()->LoginAsGuest([&](ResponseType result) { signedIn = result; });
    app.Await([&] { return signedIn.has_value(); });
    return signedIn;
  }

  static platform::chat::LocalChatServer* chat_;
  static cloud::testing::CloudTestServer* cloud_;
};

platform::chat::LocalChatServer* OnlinePlayFlowTest::chat_ = nullptr;
cloud::testing::CloudTestServer* OnlinePlayFlowTest::cloud_ = nullptr;

TEST_F(OnlinePlayFlowTest, AFreshGuestWhoStartsAnOnlineSearchComesOnlineUnderAnAnonymousAccount) {
  testing::AccountApp app(cloud_->Process().BaseUrl(), {1280, 720}, chat_->Address());
  ASSERT_TRUE(app.menuShown);
  ServerHandler* server = ServerHandler::Instance();
  ASSERT_FALSE(server->IsAuthenticated()) << "a guest who never signed in";

  ASSERT_TRUE(StartOnlineSearch(app));
  ASSERT_TRUE(app.Await(Online)) << "the log ends:\n" << LogTail(app);
  EXPECT_TRUE(server->IsAuthenticated());
  EXPECT_EQ(MultiplayerHandler::Instance()->UserId, server->UserId()) << "the chat login is the new account's";
  EXPECT_TRUE(app.Await([] { return !MultiplayerHandler::Instance()->RoomName.empty(); })) << "the search goes on";
  EXPECT_FALSE(server->HasUserRegistered()) << "the profile still offers to register";
}

TEST_F(OnlinePlayFlowTest, ASignedInPlayerLogsInToTheChatServerAsTheAccount) {
  testing::AccountApp app(cloud_->Process().BaseUrl(), {1280, 720}, chat_->Address());
  ASSERT_TRUE(app.menuShown);
  ServerHandler* server = ServerHandler::Instance();
  ASSERT_EQ(SignInAnonymously(app), ResponseType::Success);
  AccountHooks::Current().ConnectToServer(true);  // as a restart's check-in does

  ASSERT_TRUE(app.Await(Online)) << "the log ends:\n" << LogTail(app);
  EXPECT_EQ(MultiplayerHandler::Instance()->UserId, server->UserId());
}

TEST_F(OnlinePlayFlowTest, AnAnonymousPlayerWhoRegistersIsOnlineUnderTheNewAccountAtOnce) {
  testing::AccountApp app(cloud_->Process().BaseUrl(), {1280, 720}, chat_->Address());
  ASSERT_TRUE(app.menuShown);
  ServerHandler* server = ServerHandler::Instance();
  ASSERT_EQ(SignInAnonymously(app), ResponseType::Success);
  AccountHooks::Current().ConnectToServer(false);
  ASSERT_TRUE(app.Await(Online)) << "the log ends:\n" << LogTail(app);
  const std::string anonymous = MultiplayerHandler::Instance()->UserId;
  PresenceWatcher watcher(*chat_);
  ASSERT_TRUE(app.Await([&] { return watcher.Sees("connected"); }));
  watcher.Follow(anonymous);
  ASSERT_TRUE(app.Await([&] { return watcher.Sees("presence " + anonymous + " 2"); }));

  std::optional<ResponseType> registered;
  server->RegisterCustom("Ann", "ann-" + std::to_string(::getpid()) + "@quorrel.test", "secret1",
                         [&](ResponseType result) { registered = result; });
  ASSERT_TRUE(app.Await([&] { return registered.has_value(); }));
  ASSERT_EQ(*registered, ResponseType::Success);
  const std::string account = server->UserId();
  ASSERT_NE(account, anonymous);
  watcher.Follow(account);
  EXPECT_TRUE(app.Await([&] { return watcher.Sees("presence " + account + " 2"); })) << "the log ends:\n" << LogTail(app);
  EXPECT_TRUE(app.Await([&] { return watcher.Sees("presence " + anonymous + " 0"); }));
  EXPECT_TRUE(Online());
  EXPECT_EQ(MultiplayerHandler::Instance()->UserId, account);
}

TEST_F(OnlinePlayFlowTest, ARegistrationDuringASearchMovesTheConnectionOnlyOnceTheRoomIsLeft) {
  testing::AccountApp app(cloud_->Process().BaseUrl(), {1280, 720}, chat_->Address());
  ASSERT_TRUE(app.menuShown);
  ASSERT_TRUE(StartOnlineSearch(app));
  ASSERT_TRUE(app.Await([] { return Online() && !MultiplayerHandler::Instance()->RoomName.empty(); }))
      << "the log ends:\n" << LogTail(app);
  const std::string anonymous = MultiplayerHandler::Instance()->UserId;
  ServerHandler* server = ServerHandler::Instance();
  std::optional<ResponseType> registered;
  server->RegisterCustom("Bo", "bo-" + std::to_string(::getpid()) + "@quorrel.test", "secret1",
                         [&](ResponseType result) { registered = result; });
  // Alone in the search, the device plays against the computer once the wait is over and leaves
  // the search room: only then does the connection take the new account's id.
  bool movedInRoom = false;
  ASSERT_TRUE(app.Await([&] {
    const MultiplayerHandler* connection = MultiplayerHandler::Instance();
    if (connection->UserId != anonymous && !connection->RoomName.empty()) movedInRoom = true;
    return registered.has_value() && Online() && connection->UserId == server->UserId();
  }, 60)) << "the log ends:\n" << LogTail(app);
  EXPECT_EQ(*registered, ResponseType::Success);
  EXPECT_FALSE(movedInRoom) << "the search room kept the id it was entered under";
}

TEST_F(OnlinePlayFlowTest, APlayerLinkedToTheSocialNetworkComesOnlineUnderTheSocialId) {
  testing::AccountApp app(cloud_->Process().BaseUrl(), {1280, 720}, chat_->Address());
  ASSERT_TRUE(app.menuShown);
  std::optional<ResponseType> signedIn;
  ServerHandler::Instance()->LoginAsFacebook([&](ResponseType result) { signedIn = result; });
  ASSERT_TRUE(TapWhenShown(app, "Login"));
  app.harness.Type("linked-player");
  ASSERT_TRUE(app.harness.Tap("Password"));
  app.harness.Type("network-password");
  ASSERT_TRUE(app.harness.Tap("SignIn"));
  ASSERT_TRUE(app.Await([&] { return signedIn.has_value(); }));
  ASSERT_EQ(*signedIn, ResponseType::NewUser);
  const std::string socialId = ProfileHandler::Instance()->Profile().fbId;
  ASSERT_FALSE(socialId.empty());

  ASSERT_TRUE(app.Await(Online)) << "the log ends:\n" << LogTail(app);
  EXPECT_EQ(MultiplayerHandler::Instance()->UserId, socialId);
}

TEST_F(OnlinePlayFlowTest, AGuestWhoseSignInFailsIsToldAndComesOnlineAtTheNextTry) {
  cloud::testing::CloudTestServer cloud(cloud::testing::Engine::Sqlite, {"--chat-key-file", chat_->KeyFile().string()});
  testing::AccountApp app(cloud.Process().BaseUrl(), {1280, 720}, chat_->Address());
  ASSERT_TRUE(app.menuShown);
  cloud.Process().Kill();

  ASSERT_TRUE(StartOnlineSearch(app));
  ASSERT_TRUE(app.PopupShows("NO INTERNET"));
  EXPECT_FALSE(ServerHandler::Instance()->IsAuthenticated());
  EXPECT_FALSE(Online());
  EXPECT_TRUE(app.harness.device().GetLog().Contains("no id the chat server logs in"));
  app.Answer("Yes");

  cloud.Restart();
  ASSERT_TRUE(StartOnlineSearch(app));
  ASSERT_TRUE(app.Await(Online)) << "the log ends:\n" << LogTail(app);
  EXPECT_EQ(MultiplayerHandler::Instance()->UserId, ServerHandler::Instance()->UserId());
}

TEST(OnlinePlaySettingsTest, SettingsThatCannotWorkLeaveTheGameOfflineAndSayWhy) {
  const struct {
    const char* chatServer;
    bool withCloud;
    const char* logged;
  } cases[] = {
      {"not an address", true, "is not a server address"},
      {"127.0.0.1:5222", false, "names none"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chatServer);
    std::optional<cloud::testing::CloudTestServer> cloud;
    if (c.withCloud) cloud.emplace(cloud::testing::Engine::Sqlite);
    testing::AccountApp app(cloud ? cloud->Process().BaseUrl() : "", {1280, 720}, c.chatServer);
    EXPECT_EQ(MultiplayerHandler::Instance(), nullptr);
    EXPECT_TRUE(app.harness.device().GetLog().Contains(c.logged));
  }
}

}  // namespace
}  // namespace quorrel
