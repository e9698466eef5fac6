// The live chat on headless phones over the in-process chat service: the panel's list, a
// conversation typed in the popup, blocking, and messages nobody should be able to make a phone
// show (forged senders, floods).
#include <gtest/gtest.h>

#include "accounts/prefs/AppPrefs.h"
#include "social/friends/UserIdList.h"
#include "social/testing/SocialPhones.h"

namespace quorrel {
namespace {

using testing::LobbyPhone;

// amy_ and ben_ are null until MeetAmyAndBen has run; tests that want other phones add them
// directly.
class LiveChatTest : public testing::SocialPhones {
 protected:
  // amy and ben, friends of each other, each listed in the other's live chat.
  void MeetAmyAndBen() {
    amy_ = &Add("amy");
    ben_ = &Add("ben");
    MakeFriends(*amy_, {"ben"});
    MakeFriends(*ben_, {"amy"});
    // Friendship alone is not enough for the tests: the popup is opened from an entry, so this
    // waits until each phone lists the other.
    ASSERT_TRUE(RunUntil([&] { return Chat(*amy_)->EntryOf("ben") && Chat(*ben_)->EntryOf("amy"); }, 3));
  }
  // Sends straight over the connection and bypasses the popup, so it works without a friendship or
  // an open chat. The scope makes the sender's device the current one for the call.
  void Say(LobbyPhone& from, const std::string& to, const std::string& text) {
    engine::DeviceScope scope(from.device());
    from.connection->SendLiveMessage(to, text);
  }
  LobbyPhone* amy_ = nullptr;
  LobbyPhone* ben_ = nullptr;
};

// Follows one conversation from both ends, covering both ways to send, Return and the Send button,
// and the unread mark from its appearance to its clearing when the chat is opened.
TEST_F(LiveChatTest, AConversationTypedInThePopupReachesTheOtherPhoneMarkedUnread) {
  MeetAmyAndBen();
  LobbyPhone& amy = *amy_;
  LobbyPhone& ben = *ben_;
  TapAndRun(amy, "Show");
  EXPECT_TRUE(Chat(amy)->IsPanelShown());
  TapAndRun(amy, "Entry");
  ASSERT_NE(Find<LiveChatPopup>(amy), nullptr);
  EXPECT_FALSE(Chat(amy)->IsPanelShown()) << "opening a chat hides the panel";

  TypeInto(amy, "Input", "hello ben");
  PressEnter(amy);
  Run(0.2);
  TypeInto(amy, "Input", "second");
  TapAndRun(amy, "Send");
  TypeInto(amy, "Input", "   ");
  TapAndRun(amy, "Send");  // blank: nothing is sent
  Run(0.5);
  // "> " marks a sent message and "< " a received one. The stored conversation and the bubbles are
  // checked apart, since Submit fills them by separate calls.
  EXPECT_EQ(Conversation(amy, "ben"), (std::vector<std::string>{"> hello ben", "> second"}));
  EXPECT_EQ(Find<LiveChatPopup>(amy)->BubbleTexts(), (std::vector<std::string>{"hello ben", "second"}));
  {
    engine::DeviceScope scope(amy.device());
    EXPECT_EQ(amy.harness.Find("Input")->GetComponent<engine::InputField>()->GetText(), "   ") << "blank text stays unsent";
  }

  EXPECT_EQ(Conversation(ben, "amy"), (std::vector<std::string>{"< hello ben", "< second"}));
  // ben has not opened the chat yet, so the messages are stored but marked unread.
  EXPECT_TRUE(Chat(ben)->EntryOf("amy")->unread);
  EXPECT_TRUE(Chat(ben)->IsAlertShown()) << "the badge while the panel is closed";
  TapAndRun(ben, "Show");
  TapAndRun(ben, "Entry");
  EXPECT_FALSE(Chat(ben)->EntryOf("amy")->unread);
  EXPECT_EQ(Find<LiveChatPopup>(ben)->BubbleTexts(), (std::vector<std::string>{"hello ben", "second"}));
  // ben's popup is still open on amy, so this one must become a bubble without another tap.
  Say(amy, "ben", "live");
  Run(0.5);
  EXPECT_EQ(Find<LiveChatPopup>(ben)->BubbleTexts().back(), "live") << "the open chat shows it at once";
}

// No friendship is made here, so cat has no entry on amy's phone until the message itself brings
// one about.
TEST_F(LiveChatTest, AMessageFromSomebodyUnlistedAsksTheirDetailsAndListsThemUnread) {
  LobbyPhone& amy = Add("amy");
  LobbyPhone& cat = Add("cat");
  Say(cat, "amy", "hi, we met in a match");
  Run(1);
  const LiveChatHandler::Entry* entry = Chat(amy)->EntryOf("cat");
  ASSERT_NE(entry, nullptr);
  EXPECT_TRUE(entry->unread);
  EXPECT_TRUE(Chat(amy)->IsAlertShown());
  EXPECT_EQ(Conversation(amy, "cat"), std::vector<std::string>{"< hi, we met in a match"});
}

TEST_F(LiveChatTest, ABlockedPlayersMessagesNeverShowAndTheBlockSurvivesARestart) {
  MeetAmyAndBen();
  LobbyPhone& amy = *amy_;
  LobbyPhone& ben = *ben_;
  TapAndRun(amy, "Show");
  TapAndRun(amy, "Entry");
  TapAndRun(amy, "Block");
  LiveChatPopup* popup = Find<LiveChatPopup>(amy);
  EXPECT_FALSE(popup->IsInputEnabled());
  // Notices are bubbles too, so the newest text is the warning itself.
  EXPECT_EQ(popup->BubbleTexts().back(), LiveChatPopup::kBlockedWarning);
  Say(ben, "amy", "are you there?");
  Run(1);
  EXPECT_TRUE(Conversation(amy, "ben").empty()) << "dropped: nothing kept or shown";
  // A dropped message must not raise the unread mark either, or the list would hint at something
  // that cannot be read.
  EXPECT_FALSE(Chat(amy)->EntryOf("ben")->unread);

  TapAndRun(amy, "Unblock");
  EXPECT_TRUE(popup->IsInputEnabled());
  const auto bubbles = popup->BubbleTexts();
  // SetBlockStatus turns the input on before EnabledStateStep looks, so kEnabledWarning is not
  // added after this notice.
  EXPECT_EQ(bubbles.back(), LiveChatPopup::kUnblockedWarning) << "and no second notice";
  // Blocked once more so that there is a stored block for the restart to read.
  TapAndRun(amy, "Block");
  {
    engine::DeviceScope scope(amy.device());
    EXPECT_EQ(AppPrefs::GetString(LiveChatHandler::kBlockedUsersKey, ""), R"(["ben"])");
  }
  // A restart on the same data: the block list is read back, the conversations are gone.
  engine::Harness again({.name = "amy-again", .dataDir = amy.harness.DataDir()});
  // Preferences belong to the current device, so the second harness must be in scope before the
  // list is loaded.
  engine::DeviceScope scope(again.device());
  EXPECT_EQ(LoadUserIdList(LiveChatHandler::kBlockedUsersKey), std::vector<std::string>{"ben"});
}

TEST_F(LiveChatTest, ForgedSendersAndFloodsAreDropped) {
  MeetAmyAndBen();
  LobbyPhone& amy = *amy_;
  LobbyPhone& eve = Add("eve");
  {
    // eve's payload names ben as its sender; the transport's sender wins.
    engine::DeviceScope scope(eve.device());
    eve.connection->RespondUser("amy", MultiplayerHandler::V_LiveChatMessage, {{"I", "ben"}, {"M", "it is ben, honest"}});
  }
  Run(1);
  EXPECT_TRUE(Conversation(amy, "ben").empty());
  // The text is kept, but under eve, whose connection sent it.
  EXPECT_EQ(Conversation(amy, "eve"), std::vector<std::string>{"< it is ben, honest"});

  for (int i = 0; i < 30; ++i) Say(eve, "amy", "spam " + std::to_string(i));
  Run(1);
  // The forged message is already in this conversation and counts towards the total, so the flood
  // adds one fewer than the limit.
  EXPECT_EQ(Conversation(amy, "eve").size(), LiveChatHandler::kMaxMessagesPerWindow);
  // Lets a full window pass, so the flood no longer counts against eve's next message.
  Run(LiveChatHandler::kRateWindowSeconds);
  Say(eve, "amy", "later");
  Run(0.5);
  EXPECT_EQ(Conversation(amy, "eve").back(), "< later") << "the window moves on";
}

}  // namespace
}  // namespace quorrel
