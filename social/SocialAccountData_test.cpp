// A player with friends and a blocked player signs out of a real quorrel-cloud account: the
// account's full data goes up with the sign-out and comes back with the next login.
#include <gtest/gtest.h>

#include "accounts/profile/ProfileHandler.h"
#include "accounts/screens/testing/AccountApp.h"
#include "accounts/server/CloudServerHandler.h"
#include "server/cloud/testing/CloudTestServer.h"
#include "social/friends/FriendsList.h"
#include "social/livechat/LiveChatHandler.h"

namespace quorrel {
namespace {

// Runs an account operation to its answer.
ResponseType Answered(testing::AccountApp& app, const std::function<void(ServerHandler::Callback)>& operation) {
  std::optional<ResponseType> answer;
  operation([&answer](ResponseType result) { answer = result; });
  EXPECT_TRUE(app.Await([&] { return answer.has_value(); })) << "no answer";
  return answer.value_or(ResponseType::Failed);
}

TEST(SocialAccountDataTest, SignOutWithFriendsAndABlockedPlayerUploadsTheAccountAndLoginBringsItBack) {
  cloud::testing::CloudTestServer server(cloud::testing::Engine::Sqlite);
  testing::AccountApp app(server.Process().BaseUrl());
  ASSERT_TRUE(app.menuShown);
  ServerHandler& account = *ServerHandler::Instance();
  const auto* service = dynamic_cast<const CloudServerHandler*>(&account);
  ASSERT_NE(service, nullptr);

  ASSERT_EQ(Answered(app, [&](auto done) { account.RegisterCustom("Sunny", "sunny@example.com", "abcdef", done); }),
            ResponseType::Success);
  ASSERT_TRUE(app.Await([&] { return service->IsCloudStateKnown(); }));

  ASSERT_TRUE(AddFriend("ben"));
  ASSERT_TRUE(AddFriend("100000000000001"));
  LiveChatHandler* chat = LiveChatHandler::Create();
  ASSERT_NE(chat, nullptr);
  chat->SetBlockStatus("cat", true);
  ProfileHandler::Instance()->Profile().name = "Sunny With Friends";
  ProfileHandler::Instance()->Profile().level = 3;

  ASSERT_EQ(Answered(app, [&](auto done) { account.SignOut(done, true); }), ResponseType::Success)
      << "the cloud refused the account's data";
  ASSERT_FALSE(account.IsAuthenticated());
  // As the profile screen does: a signed-out device plays as a fresh guest.
  ProfileHandler::Instance()->LoadDefaultData();
  (void)ProfileHandler::Instance()->SaveProfile();
  ASSERT_NE(ProfileHandler::Instance()->Profile().name, "Sunny With Friends");

  ASSERT_EQ(Answered(app, [&](auto done) { account.LoginAsCustom("sunny@example.com", "abcdef", done); }),
            ResponseType::Success);
  ASSERT_TRUE(app.Await([] { return ProfileHandler::Instance()->Profile().name == "Sunny With Friends"; }))
      << "came back: " << ProfileHandler::Instance()->Profile().name;
  EXPECT_EQ(ProfileHandler::Instance()->Profile().level, 3);
}

}  // namespace
}  // namespace quorrel
