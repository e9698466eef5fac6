// The game's own online connection, against a real chat server and a real quorrel-cloud that holds
// its key: once a player is signed in, the account service's connect comes online under that
// account, with a login the chat server accepted; settings that cannot work leave the game offline
// and say why.
#include "app/OnlineWiring.h"

#include <gtest/gtest.h>

#include "accounts/screens/testing/AccountApp.h"
#include "accounts/server/AccountHooks.h"
#include "accounts/server/ServerHandler.h"
#include "multiplayer/MultiplayerHandler.h"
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

TEST(OnlinePlayFlowTest, ASignedInPlayerLogsInToTheChatServerAsTheAccount) {
  if (!platform::chat::LocalChatServer::Installed()) GTEST_SKIP() << "the chat server is not installed";
  platform::chat::LocalChatServer chat;
  ASSERT_TRUE(chat.Start().ok());
  cloud::testing::CloudTestServer cloud(cloud::testing::Engine::Sqlite, {"--chat-key-file", chat.KeyFile().string()});
  testing::AccountApp app(cloud.Process().BaseUrl(), {1280, 720}, chat.Address());
  ASSERT_TRUE(app.menuShown);
  ServerHandler* server = ServerHandler::Instance();
  ASSERT_NE(server, nullptr);
  std::optional<ResponseType> signedIn;
  server->LoginAsGuest([&](ResponseType result) { signedIn = result; });
  ASSERT_TRUE(app.Await([&] { return signedIn.has_value(); }));
  ASSERT_EQ(*signedIn, ResponseType::Success);
  AccountHooks::Current().ConnectToServer(true);  // as a restart's check-in does

  ASSERT_TRUE(app.Await([] {
    const MultiplayerHandler* connection = MultiplayerHandler::Instance();
    return connection && connection->IsConnected();
  })) << "online; the log ends:\n" << LogTail(app);
  EXPECT_TRUE(server->IsAuthenticated());
  EXPECT_EQ(MultiplayerHandler::Instance()->UserId, server->UserId()) << "the chat login is the account's";
}

TEST(OnlinePlayFlowTest, SettingsThatCannotWorkLeaveTheGameOfflineAndSayWhy) {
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
