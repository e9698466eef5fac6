// Chat logins from a real quorrel-cloud: the token for the signed-in account's own id is the one the
// chat server checks with its key; the server refuses any other id, and nothing is asked without a
// session.
#include "app/online/CloudChatTokenSource.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/chat/ChatToken.h"
#include "platform/cloud/HttpCloudClient.h"
#include "server/cloud/testing/CloudTestServer.h"

namespace quorrel {
namespace {

engine::Result<std::string> Ask(CloudChatTokenSource& tokens, const std::string& userId) {
  std::optional<engine::Result<std::string>> answer;
  tokens.RequestToken(userId, [&](engine::Result<std::string> given) { answer = std::move(given); });
  EXPECT_FALSE(answer.has_value()) << "answered from Service only";
  for (int i = 0; i < 2000 && !answer; ++i) {
    tokens.Service();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return answer.value_or(engine::Error{"no answer"});
}

TEST(CloudChatTokenSourceTest, TheSignedInAccountGetsTheTokenTheChatServerChecks) {
  cloud::testing::CloudTestServer server(cloud::testing::Engine::Sqlite);
  auto client = std::make_shared<platform::cloud::HttpCloudClient>(server.Process().BaseUrl());
  CloudChatTokenSource tokens(client);
  EXPECT_FALSE(Ask(tokens, "anyone").ok()) << "nobody signed in";
  auto uid = SignInForChat(*client);
  ASSERT_TRUE(uid.ok()) << uid.error().message;

  auto token = Ask(tokens, uid.value());
  ASSERT_TRUE(token.ok()) << token.error().message;
  // "qt1.<id>.<expiry>.<signature>": signed with the chat server's key, for this id.
  const std::string prefix = "qt1." + uid.value() + ".";
  ASSERT_TRUE(token.value().starts_with(prefix));
  const std::string rest = token.value().substr(prefix.size());
  const std::int64_t expiry = std::stoll(rest.substr(0, rest.find('.')));
  EXPECT_EQ(platform::chat::MakeChatToken(cloud::testing::kChatKey, uid.value(), expiry).value(), token.value());

  EXPECT_FALSE(Ask(tokens, "someone-else").ok());
}

TEST(CloudChatTokenSourceTest, NoServerIsAnError) {
  cloud::testing::CloudTestServer server(cloud::testing::Engine::Sqlite);
  auto client = std::make_shared<platform::cloud::HttpCloudClient>(server.Process().BaseUrl());
  server.Process().Kill();
  EXPECT_FALSE(SignInForChat(*client, 5).ok());
}

}  // namespace
}  // namespace quorrel
