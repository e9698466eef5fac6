// Friends, an invitation, an invite link and the live chat end to end: three headless phones over
// a private chat server, with their invite links made and resolved by a real quorrel-cloud.
#include <gtest/gtest.h>

#include <fstream>

#include "accounts/cloud/CloudConnection.h"
#include "multiplayer/lobby/MultiplayerInvitedUI.h"
#include "server/cloud/testing/CloudTestServer.h"
#include "shell/screens/PopupUI.h"
#include "social/friends/AddFriendUI.h"
#include "social/invitations/DynamicLinkHandler.h"
#include "social/invitations/FriendInvitationUI.h"
#include "social/invitations/InviteFriendUI.h"
#include "social/testing/SocialPhones.h"

namespace quorrel {
namespace {

using testing::LobbyPhone;
constexpr double kNetwork = 20;

class SocialOverServersTest : public testing::SocialPhones {
 protected:
  void SetUp() override {
    if (!platform::chat::LocalChatServer::Installed()) GTEST_SKIP() << "prosody is not installed";
    const auto started = chat_.Start();
    ASSERT_TRUE(started.ok()) << started.error().message;
    UseRealServer(chat_);
    // This build's version and no news: no popup stands over the menu.
    const auto config = chat_.Dir() / "remote-config.json";
    std::ofstream(config) << R"({"Version": "1.2.0", "ForceUpdate": false, "IsNews": false})";
    cloud_ = std::make_unique<cloud::testing::CloudTestServer>(cloud::testing::Engine::Sqlite,
                                                               std::vector<std::string>{"--config-file", config.string()});
    const std::string address = cloud_->Url("");
    beforeStart_ = [address](engine::Device& device) { device.Settings().SetString(kCloudServerSetting, address); };
  }
  static std::string PopupMessage(LobbyPhone& phone) {
    engine::DeviceScope scope(phone.device());
    const PopupUI* popup = PopupUI::Instance();
    const engine::GameObject* text = popup ? popup->gameObject().FindDeep("Message") : nullptr;
    return text ? text->GetComponent<engine::Text>()->text : "";
  }
  static int StatusOf(LobbyPhone& phone, const std::string& friendId) {
    const auto known = phone.connection->Friends.find(friendId);
    return known == phone.connection->Friends.end() ? -1 : known->second;
  }

  platform::chat::LocalChatServer chat_;
  std::unique_ptr<cloud::testing::CloudTestServer> cloud_;
};

TEST_F(SocialOverServersTest, FriendsInvitationsLinksAndChatBetweenThreePhones) {
  LobbyPhone& amy = Add("amy");
  LobbyPhone& ben = Add("ben");
  LobbyPhone& cat = Add("cat");

  // amy adds ben by his id and follows him coming and going.
  {
    engine::DeviceScope scope(amy.device());
    ASSERT_NE(AddFriendUI::ShowUI(), nullptr);
  }
  Run(0.5);
  TypeInto(amy, "UserId", "ben");
  TapAndRun(amy, "Search", 0);
  ASSERT_TRUE(RunUntil([&] { return amy.harness.Find("Confirm") != nullptr; }, kNetwork)) << "ben's details";
  TapAndRun(amy, "Confirm", 1);
  ASSERT_TRUE(RunUntil([&] { return StatusOf(amy, "ben") == MultiplayerHandler::kOnline; }, kNetwork)) << "ben online";
  ASSERT_TRUE(RunUntil([&] { return Chat(amy)->EntryOf("ben") != nullptr; }, kNetwork)) << "listed in amy's live chat";

  // amy invites ben into her room; he accepts from the popup and lands in her lobby.
  ben.acceptsInvitations = false;
  MultiplayerCustomRoomUI* room = OpenCustomRoom(amy, kNetwork);
  ASSERT_NE(room, nullptr);
  ASSERT_TRUE(RunUntil([&] { return FinderOf(amy)->HasAnyOnlineFriend; }, kNetwork));
  TapAndRun(amy, "Slot1");
  TapAndRun(amy, "Invite");
  ASSERT_TRUE(RunUntil([&] { return Find<FriendInvitationUI>(ben) != nullptr; }, kNetwork)) << "ben's invitation";
  Run(FriendInvitationUI::kSlideSeconds + 0.1);  // a tap lands on a button at rest, as a player's does
  TapAndRun(ben, "Accept", 0);
  ASSERT_TRUE(RunUntil([&] { return Find<MultiplayerInvitedUI>(ben) && room->Slots().ProfileAt(1).IsPlaced(); }, kNetwork))
      << "ben's lobby open: " << (Find<MultiplayerInvitedUI>(ben) != nullptr) << ", slot 1 holds \""
      << room->Slots().ProfileAt(1).userId << "\" invited " << room->Slots().ProfileAt(1).isInvited << " with profile "
      << room->Slots().ProfileAt(1).profile.dump() << ", invitations ben got: " << ben.invitations.size();

  // cat opens amy's invite link: each is listed in the other's live chat, and amy in cat's friends.
  std::string link;
  {
    engine::DeviceScope scope(amy.device());
    DynamicLinkHandler::Instance()->GenerateDynamicLink("amy", [&](const std::string& made) { link = made; });
  }
  ASSERT_TRUE(RunUntil([&] { return !link.empty(); }, kNetwork));
  EXPECT_NE(link.find("/l/"), std::string::npos) << "a short link: " << link;
  {
    engine::DeviceScope scope(cat.device());
    DynamicLinkHandler::Instance()->OnDynamicLink(link);
  }
  ASSERT_TRUE(RunUntil([&] { return Chat(amy)->EntryOf("cat") && Chat(cat)->EntryOf("amy"); }, kNetwork));
  EXPECT_EQ(Friends(cat), std::vector<std::string>{"amy"});
  {
    engine::DeviceScope scope(cat.device());
    DynamicLinkHandler::Instance()->OnDynamicLink(cloud_->Url("/l/NoSuchCode1"));
  }
  ASSERT_TRUE(RunUntil([&] { return PopupMessage(cat) == DynamicLinkHandler::kUnknownLinkMessage; }, kNetwork));
  {
    engine::DeviceScope scope(amy.device());
    DynamicLinkHandler::Instance()->OnDynamicLink(link);
  }
  ASSERT_TRUE(RunUntil([&] { return PopupMessage(amy) == DynamicLinkHandler::kOwnLinkMessage; }, kNetwork));

  // amy and ben chat; amy blocks ben and his next message never shows; cat cannot pose as ben.
  {
    engine::DeviceScope scope(ben.device());
    ben.connection->SendLiveMessage("amy", "see you at the table");
  }
  ASSERT_TRUE(RunUntil([&] { return Conversation(amy, "ben").size() == 1; }, kNetwork));
  {
    engine::DeviceScope scope(amy.device());
    Chat(amy)->SetBlockStatus("ben", true);
  }
  {
    engine::DeviceScope scope(ben.device());
    ben.connection->SendLiveMessage("amy", "hello?");
  }
  {
    engine::DeviceScope scope(cat.device());
    cat.connection->RespondUser("amy", MultiplayerHandler::V_LiveChatMessage, {{"I", "ben"}, {"M", "it is ben"}});
    cat.connection->SendLiveMessage("amy", "marker");
  }
  ASSERT_TRUE(RunUntil([&] { return Conversation(amy, "cat").size() == 2; }, kNetwork)) << "cat's two, both as cat's";
  EXPECT_EQ(Conversation(amy, "ben"), std::vector<std::string>{"< see you at the table"});

  // ben goes offline.
  {
    engine::DeviceScope scope(ben.device());
    ben.connection->DisconnectImmediately();
  }
  ASSERT_TRUE(RunUntil([&] { return StatusOf(amy, "ben") == MultiplayerHandler::kOffline; }, kNetwork)) << "ben offline";
}

}  // namespace
}  // namespace quorrel
