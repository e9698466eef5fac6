// The friends list, a friend's invitation, the live chat's panel and a long conversation, and the
// friend finder in a host's room, drawn offscreen over the menu at the supported sizes.
#include "app/testing/ScreenShooter.h"
#include "multiplayer/LocalPlayer.h"
#include "multiplayer/lobby/MultiplayerCustomRoomUI.h"
#include "multiplayer/matchmaking/ChatServiceHandler.h"
#include "social/friends/MultiplayerFriendFinder.h"
#include "social/invitations/FriendInvitationUI.h"
#include "social/invitations/InviteFriendUI.h"
#include "social/livechat/LiveChatHandler.h"
#include "social/livechat/LiveChatPopup.h"

namespace quorrel {
namespace {

using Json = nlohmann::json;

// Builds a profile with the four keys the friend finder copies out of a details event, so the
// screens can read it like one from the connection.
Json Profile(const std::string& name, int avatar) { return {{"N", name}, {"A", {{"I", avatar}, {"T", 0}}}, {"F", ""}, {"f", "1"}}; }

class SocialScreenshots : public testing::ScreenShooter {
 protected:
  // Opens the base class's menu, then adds a chat connection with a user id of its own; the tests
  // raise that connection's events by hand.
  void OpenMenu() {
    ASSERT_NO_FATAL_FAILURE(ScreenShooter::OpenMenu());
    LocalPlayer::Current().shortProfile = Profile("Annabelle", 0);
    engine::World& world = harness.device().GetWorld();
    engine::GameObject& carrier = world.Create("Multiplayer");
    // Without this a scene change would destroy the carrier and the connection on it.
    world.KeepAcrossScenes(carrier);
    carrier.AddComponent<ChatServiceHandler>().UserId = "me";
  }
  // Raises the details event as if the connection had answered for this player. The id has to go
  // under "I": the finder drops details that have no string there.
  static void Details(const std::string& id, const std::string& name, int avatar) {
    Json details = Profile(name, avatar);
    details["I"] = id;
    MultiplayerHandler::Events().OnUserDetailsEvent.Raise(id, details);
  }
};

TEST_P(SocialScreenshots, TheFriendsListToInviteFrom) {
  OpenMenu();
  // The middle friend has both the longest name and the invited mark, so one picture covers the
  // two cases.
  std::vector<MultiplayerFriendFinder::OnlineFriend> friends = {
      {.userId = "bob", .profile = Profile("Bob", 1)},
      {.userId = "cid", .profile = Profile("Cidonia Longname", 2), .invited = true},
      {.userId = "dan", .profile = Profile("Dan", 3)},
  };
  InviteFriendUI* list = InviteFriendUI::ShowUI();
  ASSERT_NE(list, nullptr);
  list->SetData(friends, [](const std::string&) {});
  harness.Advance(0.5);
  Shoot("friends_list");
}

TEST_P(SocialScreenshots, TheFinderInAHostsRoom) {
  OpenMenu();
  MultiplayerCustomRoomUI* room = MultiplayerCustomRoomUI::ShowUI();
  ASSERT_NE(room, nullptr);
  // The finder subscribes to details when it starts, so the room needs these frames before the
  // events are raised, or the finder would not hear them.
  harness.Advance(0.6);
  Details("bob", "Bob", 1);
  Details("cid", "Cidonia Longname", 2);
  harness.Advance(0.3);
  Shoot("friend_finder");
}

TEST_P(SocialScreenshots, AFriendsInvitation) {
  OpenMenu();
  FriendInvitationUI* popup = FriendInvitationUI::ShowUI();
  ASSERT_NE(popup, nullptr);
  // The tags in the name let the picture show how the popup treats markup.
  Json invitation = Profile("Cidonia <b>Longname</b>", 2);
  invitation["I"] = "cid";
  invitation["T"] = "111";
  popup->SetData(invitation);
  harness.Advance(1.2);
  Shoot("friend_invitation");
}

TEST_P(SocialScreenshots, TheLiveChatPanelAndALongConversation) {
  OpenMenu();
  LiveChatHandler::Activate();
  harness.Advance(0.2);
  Details("bob", "Bob", 1);
  Details("cid", "Cidonia Longname", 2);
  MultiplayerHandler::Events().OnLiveChatEvent.Raise("cid", Json{{"I", "cid"}, {"M", "psst"}});
  LiveChatHandler* chat = LiveChatHandler::Instance();
  ASSERT_NE(chat, nullptr);
  chat->ShowPanel(true);
  harness.Advance(0.5);
  Shoot("live_chat_panel");

  std::vector<LiveMessageInfo> conversation;
  const char* lines[] = {"hi!", "Hello Bob, up for a game?", "Sure, give me two minutes, I am finishing a match against the computer and it is going really well for once",
                         "ok", "Invite me when you are in the room", "<b>not bold</b> and no markup", "Ready when you are.",
                         "One more thing: the wild deuces are on tonight, so bring your luck", "k", "Go!"};
  // The first line counts as received and the flag flips after each one, so "hi!" is Bob's, "Hello
  // Bob, up for a game?" is the player's own, and the ten lines split five and five.
  bool received = true;
  for (const char* line : lines) {
    conversation.push_back({line, received});
    received = !received;
  }
  LiveChatPopup* popup = LiveChatPopup::ShowUI();
  ASSERT_NE(popup, nullptr);
  popup->SetData("bob", Profile("Bob", 1), conversation);
  harness.Advance(0.5);
  Shoot("live_chat_conversation");
  // Expects one bubble for each line, ten here, so a dropped or merged message fails the test.
  EXPECT_EQ(popup->BubbleTexts().size(), std::size(lines));
}

INSTANTIATE_TEST_SUITE_P(Sizes, SocialScreenshots, ::testing::ValuesIn(testing::kShotSizes), testing::SizeName);

}  // namespace
}  // namespace quorrel
