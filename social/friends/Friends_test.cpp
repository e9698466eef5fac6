// Friends on headless phones over the in-process chat service: adding one by id, the friend
// finder of a custom room following who is online, and the invitation into a slot that the
// friend answers from the popup, or lets run out.
#include <gtest/gtest.h>

#include "multiplayer/lobby/MultiplayerInvitedUI.h"
#include "multiplayer/seats/MultiplayerSlotHandler.h"
#include "shell/screens/PopupUI.h"
#include "social/friends/AddFriendUI.h"
#include "social/invitations/FriendInvitationUI.h"
#include "social/invitations/InviteFriendUI.h"
#include "social/testing/SocialPhones.h"

namespace quorrel {
namespace {

using testing::LobbyPhone;

// Adds helpers for the add-friend screen to the phones fixture. Several phones share one process,
// so each helper opens a scope on its phone before it touches a screen's instance.
class FriendsTest : public testing::SocialPhones {
 protected:
  static void OpenAddFriend(LobbyPhone& phone) {
    engine::DeviceScope scope(phone.device());
    ASSERT_NE(AddFriendUI::ShowUI(), nullptr);
  }
  // Gives an empty string when no popup or title is there, so a comparison fails with a message
  // instead of the test crashing.
  static std::string PopupTitle(LobbyPhone& phone) {
    engine::DeviceScope scope(phone.device());
    const PopupUI* popup = PopupUI::Instance();
    const engine::GameObject* title = popup ? popup->gameObject().FindDeep("Title") : nullptr;
    return title ? title->GetComponent<engine::Text>()->text : "";
  }
};

TEST_F(FriendsTest, AnIdTypedWithBlanksIsSearchedAndAddedOnceTrimmed) {
  LobbyPhone& amy = Add("amy");
  Add("ben");
  OpenAddFriend(amy);
  Run(0.5);
  // Nothing has been typed yet, so the normalised id has no value and the popup opens without a
  // question to the connection.
  TapAndRun(amy, "Search");
  EXPECT_EQ(PopupTitle(amy), AddFriendUI::kInvalidTitle) << "a blank id is refused at once";
  TapAndRun(amy, "Yes", 1);

  // Blanks and capitals are both normalised away: the search asks for "ben", which is the id ben's
  // phone answers to.
  TypeInto(amy, "UserId", "  BEN ");
  TapAndRun(amy, "Search", 1);
  {
    engine::DeviceScope scope(amy.device());
    const engine::GameObject* name = AddFriendUI::Instance()->gameObject().Find("Panel/Profile/Name");
    ASSERT_TRUE(name && name->ActiveInHierarchy());
    EXPECT_EQ(name->GetComponent<engine::Text>()->text, "ben");
  }
  TapAndRun(amy, "Confirm", 1);
  // Confirming adds the friend in two places as the screen is destroyed: the stored list and the
  // ids the connection follows. The extra second after the tap leaves time for the closing fade.
  EXPECT_EQ(Friends(amy), std::vector<std::string>{"ben"});
  EXPECT_EQ(amy.connection->UserFriendIds, std::vector<std::string>{"ben"});

  OpenAddFriend(amy);
  Run(0.5);
  TypeInto(amy, "UserId", "ben");
  TapAndRun(amy, "Search", 1);
  TapAndRun(amy, "Confirm", 1);
  EXPECT_EQ(Friends(amy), std::vector<std::string>{"ben"}) << "confirming a friend again adds nothing";
}

TEST_F(FriendsTest, AnIdNobodyAnswersForLeavesTheScreenReadyToSearchAgain) {
  LobbyPhone& amy = Add("amy");
  OpenAddFriend(amy);
  Run(0.5);
  TypeInto(amy, "UserId", "nobody");
  TapAndRun(amy, "Search", 1);
  EXPECT_EQ(amy.harness.Find("Info"), nullptr) << "still waiting";
  // With the second already run after the tap this makes six, past the five-second wait, so Info
  // is back and the loader is hidden.
  Run(AddFriendUI::kAnswerWaitSeconds);
  EXPECT_NE(amy.harness.Find("Info"), nullptr);
  EXPECT_EQ(amy.harness.Find("Loader"), nullptr);
  TapAndRun(amy, "Close", 1);
  EXPECT_TRUE(Friends(amy).empty());
}

TEST_F(FriendsTest, TheFinderListsFriendsWhileOnlineAndFreesTheirSlotWhenTheyLeave) {
  LobbyPhone& host = Add("host");
  LobbyPhone& amy = Add("amy");
  LobbyPhone& ben = Add("ben");
  MakeFriends(host, {"amy", "ben"});
  MultiplayerCustomRoomUI* room = OpenCustomRoom(host, 5);
  ASSERT_NE(room, nullptr);
  // Friends appear only after their status and then their details have come over the chat service,
  // so the test polls for up to five seconds.
  ASSERT_TRUE(RunUntil([&] { return FinderOf(host) && FinderOf(host)->OnlineFriends.size() == 2; }, 5));
  EXPECT_EQ(FinderText(host), MultiplayerFriendFinder::friendAvailableString);

  amy.acceptsInvitations = false;
  TapAndRun(host, "Slot1");
  ASSERT_NE(Find<InviteFriendUI>(host), nullptr);
  TapAndRun(host, "Invite");  // the first entry: amy
  // The slot is held for amy as soon as she is picked, before she has answered.
  EXPECT_EQ(room->Slots().ProfileAt(1).userId, "amy");
  ASSERT_TRUE(RunUntil([&] { return Find<FriendInvitationUI>(amy) != nullptr; }, 2));

  {
    engine::DeviceScope scope(amy.device());
    // Going offline while invited takes the finder's notice path. Ben is still listed, so the
    // count drops from 2 to 1 and only amy's own slot is given back.
    amy.connection->DisconnectImmediately();
  }
  ASSERT_TRUE(RunUntil([&] { return FinderOf(host)->OnlineFriends.size() == 1; }, 5)) << "amy went offline";
  EXPECT_TRUE(room->Slots().ProfileAt(1).IsFree()) << "her slot is free again";
  EXPECT_EQ(PopupTitle(host), MultiplayerFriendFinder::kFriendOfflineTitle) << "and the host is told why";
  {
    engine::DeviceScope scope(ben.device());
    ben.connection->DisconnectImmediately();
  }
  // Ben was the last one online, so this takes the other path: the list is empty and the finder
  // returns to its view without friends.
  ASSERT_TRUE(RunUntil([&] { return FinderOf(host)->OnlineFriends.empty(); }, 5));
  EXPECT_EQ(FinderText(host), MultiplayerFriendFinder::noFriendsOnlineString);
  EXPECT_NE(host.harness.Find("InviteFriends"), nullptr) << "the large invite and add buttons";
  EXPECT_NE(host.harness.Find("AddFriend"), nullptr);
}

TEST_F(FriendsTest, WithoutFriendsTheFinderSaysSoAtOnce) {
  LobbyPhone& host = Add("host");
  ASSERT_NE(OpenCustomRoom(host, 5), nullptr);
  // With no stored ids and none from a network the finder does not start its delayed check, so a
  // fifth of a second is enough.
  Run(0.2);
  EXPECT_EQ(FinderText(host), MultiplayerFriendFinder::noFriendsOnlineString);
}

// Shares one starting point among the invitation tests: a host's room with amy invited into slot 1
// and the popup open on her phone. The helper returns null when a step does not happen in time, so
// each test asserts its result before going on.
class InvitationTest : public testing::SocialPhones {
 protected:
  // The host's custom room with amy invited into the slot beside.
  MultiplayerCustomRoomUI* InviteAmy(LobbyPhone& host, LobbyPhone& amy) {
    amy.acceptsInvitations = false;
    MakeFriends(host, {"amy"});
    MultiplayerCustomRoomUI* room = OpenCustomRoom(host, 5);
    // The slot can offer the invite list only once the finder has somebody online, so the tap has
    // to wait for this.
    if (!room || !RunUntil([&] { return FinderOf(host) && FinderOf(host)->HasAnyOnlineFriend; }, 5)) return nullptr;
    TapAndRun(host, "Slot1");
    TapAndRun(host, "Invite");
    if (!RunUntil([&] { return Find<FriendInvitationUI>(amy) != nullptr; }, 2)) return nullptr;
    return room;
  }
};

TEST_F(InvitationTest, AFriendWhoAcceptsWithinTenSecondsLandsInTheHostsLobby) {
  LobbyPhone& host = Add("host");
  LobbyPhone& amy = Add("amy");
  MultiplayerCustomRoomUI* room = InviteAmy(host, amy);
  ASSERT_NE(room, nullptr);
  // The label counts the seconds left, so it reads 10 when the popup opens and 10 - 4 = 6 after
  // the four seconds below.
  EXPECT_EQ(TextOf(amy, "Reject/Label"), "REJECT (10s)");
  EXPECT_EQ(TextOf(amy, "Message"),
            "<color=#E2CF71>host</color> has invited you to play <color=#E2CF71>Custom</color> - "
            "<color=#E2CF71>Classic</color> - <color=#E2CF71>Singles</color> game.");
  Run(4);
  EXPECT_EQ(TextOf(amy, "Reject/Label"), "REJECT (6s)");
  TapAndRun(amy, "Accept", 2);
  EXPECT_EQ(Find<FriendInvitationUI>(amy), nullptr);
  ASSERT_TRUE(RunUntil([&] { return Find<MultiplayerInvitedUI>(amy) != nullptr; }, 3)) << "amy's invited lobby";
  EXPECT_TRUE(room->Slots().ProfileAt(1).IsPlaced());
}

TEST_F(InvitationTest, AnUnansweredInvitationExpiresAsOneRefusal) {
  LobbyPhone& host = Add("host");
  LobbyPhone& amy = Add("amy");
  MultiplayerCustomRoomUI* room = InviteAmy(host, amy);
  ASSERT_NE(room, nullptr);
  // Runs one second past the countdown, so the popup has expired and its refusal has had time to
  // reach the host.
  Run(FriendInvitationUI::kAnswerSeconds + 1);
  EXPECT_EQ(Find<FriendInvitationUI>(amy), nullptr);
  EXPECT_TRUE(room->Slots().ProfileAt(1).IsFree()) << "the refusal freed the slot";
  EXPECT_EQ(Find<MultiplayerInvitedUI>(amy), nullptr);
}

TEST_F(InvitationTest, ClosingAnswersNothingAndTheInviterNameAddsNoMarkup) {
  LobbyPhone& host = Add("host");
  LobbyPhone& amy = Add("amy");
  {
    engine::DeviceScope scope(host.device());
    LocalPlayer::Current().shortProfile["N"] = "<color=red>Boss</color>";
  }
  MultiplayerCustomRoomUI* room = InviteAmy(host, amy);
  ASSERT_NE(room, nullptr);
  // The angle brackets of the inviter's name are dropped and the rest stays, so
  // "<color=red>Boss</color>" reads "color=redBoss/color" inside the popup's own colour tag.
  // Searching backwards from position 0 makes this a test of how the text starts.
  EXPECT_EQ(TextOf(amy, "Message").rfind("<color=#E2CF71>color=redBoss/color</color> has invited you", 0), 0u)
      << TextOf(amy, "Message");
  TapAndRun(amy, "Close", 1);
  EXPECT_EQ(Find<FriendInvitationUI>(amy), nullptr);
  // Close differs from Reject and from expiry: the host hears nothing, so the slot stays held for
  // amy.
  EXPECT_FALSE(room->Slots().ProfileAt(1).IsFree()) << "no answer was sent";
}

TEST_F(InvitationTest, ASecondInviterHearsNoWhileOneInvitationIsOpen) {
  LobbyPhone& host = Add("host");
  LobbyPhone& amy = Add("amy");
  LobbyPhone& eve = Add("eve");
  ASSERT_NE(InviteAmy(host, amy), nullptr);
  std::vector<std::string> answers;
  {
    engine::DeviceScope scope(eve.device());
    // Subscribed inside eve's scope, so it hears the answers sent to eve, and before the
    // invitation goes out, so that a quick answer is not lost.
    MultiplayerHandler::Events().OnUserInvitationResponseEvent.Subscribe(
        [&](const std::string& sender, const nlohmann::json& answer) { answers.push_back(sender + ":" + answer.value("A", "")); });
    eve.connection->SendInviteToUser("amy");
  }
  Run(1);
  // Exactly one refusal comes back without amy touching anything, and the popup still belongs to
  // the first inviter.
  EXPECT_EQ(answers, std::vector<std::string>{"amy:N"});
  EXPECT_EQ(Find<FriendInvitationUI>(amy)->InviterId(), "host");
}

}  // namespace
}  // namespace quorrel
