// The in-match chat panel on the real table with its match screens and the real collections.
#include "shell/emoticons/GameChatEmoticonsHandler.h"

#include <gtest/gtest.h>

#include "collections/handlers/ChatMessageHandler.h"
#include "collections/handlers/EmoticonsHandler.h"
#include "collections/testing/CollectionServices.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/ui/Text.h"
#include "shell/emoticons/ChatTaskHooks.h"
#include "shell/match/MatchScreensTestTable.h"

namespace quorrel {
namespace {

// Runs each test on a real table. The two counters stand in for the task system: the hooks set in
// the constructor capture this fixture and count the picks reported to them.
class GameChatTest : public ::testing::Test {
 protected:
  GameChatTest() {
    // The collection handlers have to exist before Start, because tests write their selections
    // into those handlers first and the panel is expected to reflect them.
    testing::StartCollectionServices(table.harness);
    ChatTaskHooks::Current().EmoticonUsed = [this] { ++emoticonsUsed; };
    ChatTaskHooks::Current().ChatMessageUsed = [this] { ++messagesUsed; };
  }
  void Start() { table.StartAndWaitForLocalDraw(17); }
  GameChatEmoticonsHandler& Chat() { return *GameChatEmoticonsHandler::Instance(); }
  // ActiveInHierarchy makes a holder under a hidden parent count as hidden too, and an empty Ref
  // gives false. Tests that need the holder itself therefore check the pointer separately.
  bool Shown(const engine::Ref<engine::GameObject>& holder) {
    const engine::GameObject* object = holder.get();
    return object && object->ActiveInHierarchy();
  }
  // The message rows copied from the template, with how many cells each shows.
  std::vector<int> MessageRows() {
    std::vector<int> rows;
    // The copied rows are siblings of the template row, so the search runs over the children of
    // the template's parent. Without a template the result is an empty list.
    engine::GameObject* templateRow = Chat().messagesBar.get();
    engine::GameObject* panel = templateRow ? templateRow->Parent() : nullptr;
    for (std::size_t k = 0; panel && k < panel->ChildCount(); ++k) {
      const engine::GameObject& row = *panel->Child(k);
      // Copies keep the template's name, which is how they are told from the panel's other
      // children. Inactive rows are skipped, so a template left hidden does not count as a row.
      if (row.Name() != "MessagesBar" || !row.ActiveSelf()) continue;
      int shown = 0;
      for (std::size_t c = 0; c < row.ChildCount(); ++c) shown += row.Child(c)->ActiveSelf() ? 1 : 0;
      rows.push_back(shown);
    }
    return rows;
  }

  testing::MatchScreensTable table;
  int emoticonsUsed = 0, messagesUsed = 0;
};

TEST_F(GameChatTest, ThePanelOffersTheSelectionInRowsAndTakesItsHeightFromThem) {
  struct Case {
    std::vector<std::int32_t> emoticons, messages;
    std::vector<int> rows;
    float height;  // 100, a row of 84 for emoticons, 10 + 56 per message row
  };
  // Messages fill rows of three: nine give 3, 3, 3 and seven give 3, 3, 1. The heights come to 100
  // + 84 + 198 = 382, then 100 + 198 = 298 without the emoticon row, then 184 with that row alone.
  for (const Case& c : {Case{{0, 1, 2, 3}, {0, 1, 2, 3, 4, 5, 6, 7, 8}, {3, 3, 3}, 100 + 84 + 3 * 66},
                        Case{{}, {0, 1, 2, 3, 4, 5, 6}, {3, 3, 1}, 100 + 3 * 66}, Case{{5, 0}, {}, {}, 100 + 84}}) {
    // The selection is replaced before the table starts again, so each pass checks a panel built
    // from its own case.
    EmoticonsHandler::Instance()->choice.selected = c.emoticons;
    ChatMessageHandler::Instance()->choice.selected = c.messages;
    Start();
    EXPECT_FLOAT_EQ(Chat().PanelHeight(), c.height);
    EXPECT_EQ(MessageRows(), c.rows);
    engine::GameObject* bar = Chat().emoticonsBar.get();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->ActiveSelf(), !c.emoticons.empty()) << "no emoticons: no emoticon row";
    int shownCells = 0;
    for (std::size_t k = 0; k < bar->ChildCount(); ++k) shownCells += bar->Child(k)->ActiveSelf() ? 1 : 0;
    EXPECT_EQ(shownCells, static_cast<int>(c.emoticons.size()));
  }
}

TEST_F(GameChatTest, AnEmoticonPickedShowsAtTheLocalSeatForThreeSeconds) {
  Start();
  engine::GameObject* chatButton = Chat().chatButton.get();
  ASSERT_NE(chatButton, nullptr) << "the match screen's chat button opens the panel";
  ASSERT_TRUE(table.harness.Tap("Chat"));
  ASSERT_TRUE(Shown(Chat().panel));
  ASSERT_TRUE(table.harness.Tap("Emoticon1"));
  EXPECT_FALSE(Shown(Chat().panel));
  EXPECT_TRUE(Shown(Chat().playersEmoticon[0]));
  EXPECT_FALSE(chatButton->ActiveSelf()) << "hidden while the own emoticon shows";
  EXPECT_EQ(emoticonsUsed, 1);
  engine::GameObject* holder = Chat().playersEmoticon[0].get();
  ASSERT_NE(holder, nullptr);
  auto* animation = holder->GetComponent<engine::SkeletonAnimation>();
  ASSERT_NE(animation, nullptr);
  EXPECT_EQ(animation->AnimationPath(), EmoticonsHandler::Instance()->GetEmoticon(1)->animation);

  // Counted from the first pick, the second comes at 2.0 s. At 4.0 s the first pick's hide, due at
  // 3.0 s, must not have hidden the holder; at 5.2 s the second's, due at 5.0 s, must have.
  table.harness.Advance(2.0);
  Chat().ShowEmoticon(0, 2);  // a second pick within the 3 s shows 3 s anew
  table.harness.Advance(2.0);
  EXPECT_TRUE(Shown(Chat().playersEmoticon[0]));
  table.harness.Advance(1.2);
  EXPECT_FALSE(Shown(Chat().playersEmoticon[0]));
  EXPECT_TRUE(chatButton->ActiveSelf());
}

TEST_F(GameChatTest, AMessagePickedShowsItsTextInTheSeatsBubble) {
  Start();
  ASSERT_TRUE(table.harness.Tap("Chat"));
  ASSERT_TRUE(table.harness.Tap("Message1"));
  ASSERT_TRUE(Shown(Chat().playersMessage[0]));
  EXPECT_EQ(messagesUsed, 1);
  engine::GameObject* label = Chat().playersMessage[0]->Find("Text");
  ASSERT_NE(label, nullptr);
  const auto* text = label->GetComponent<engine::Text>();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text, ChatMessageHandler::Instance()->GetMessage(1)->message);
  EXPECT_FALSE(text->richText) << "other players' lines are shown literally";
  table.harness.Advance(3.1);
  EXPECT_FALSE(Shown(Chat().playersMessage[0]));
}

TEST_F(GameChatTest, AnIdOrSeatTheTableDoesNotHoldShowsNothing) {
  Start();
  // Three separate refusals: an unknown emoticon at a valid seat, a negative message id, and a
  // known emoticon at seat 7 of a table with seats 0 to 3.
  Chat().ShowEmoticon(2, 999);
  Chat().ShowMessage(1, -4);
  Chat().ShowEmoticon(7, 1);
  for (int seat = 0; seat < 4; ++seat) {
    EXPECT_FALSE(Shown(Chat().playersEmoticon[static_cast<std::size_t>(seat)]));
    EXPECT_FALSE(Shown(Chat().playersMessage[static_cast<std::size_t>(seat)]));
  }
  EXPECT_TRUE(table.harness.device().GetLog().Contains("no emoticon 999 to show at seat 2"));
}

}  // namespace
}  // namespace quorrel
