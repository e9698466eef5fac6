/*
 * Checks the HUD on a running test table: the panels' slides, the fit to the safe area, the
 * auto-play control and the chat button. Each test starts a table, moves it on with harness steps
 * and taps, and reads the result from the HUD instance, the controller or the title of the open
 * popup.
 */
#include "shell/match/HudUI.h"

#include <gtest/gtest.h>

#include "engine/tween/Tween.h"
#include "shell/match/MatchScreenHooks.h"
#include "shell/screens/ComingSoonNotice.h"
#include "shell/match/MatchScreensTestTable.h"

namespace quorrel {
namespace {

class HudTest : public ::testing::Test {
 protected:
  testing::MatchScreensTable table;
};

TEST_F(HudTest, PanelsWaitBelowUntilTheDealThenSlideInWithTheChatButton) {
  table.Start(5);
  table.harness.Step();  // the table starts and deals
  HudUI* hud = HudUI::Instance();
  ASSERT_NE(hud, nullptr);
  engine::GameObject& bottom = *hud->bottomPanel;
  ASSERT_NE(hud->leftPanel.get(), nullptr);
  ASSERT_NE(hud->topPanel.get(), nullptr);
  ASSERT_NE(hud->rightPanel.get(), nullptr);
  EXPECT_TRUE(hud->panelsVisibility) << "the deal has shown them";
  engine::GameObject* chatButton = hud->chatButton.get();
  ASSERT_NE(chatButton, nullptr);
  engine::GameObject& chat = *chatButton;
  // Read in the step of the deal, before the slide has moved the panel, so this is its hidden
  // place and the full 2000 units are still ahead.
  const float startY = bottom.Rect().LocalPosition().y;
  EXPECT_TRUE(chat.ActiveSelf());
  table.harness.Advance(HudUI::kSlideSeconds + 0.05);
  EXPECT_NEAR(bottom.Rect().LocalPosition().y - startY, HudUI::kPanelSlide, 1) << "slid 2000 units up";

  hud->ShowOrHidePlayerPanels(true);  // unchanged: nothing moves
  EXPECT_FALSE(engine::Tween::IsTweening(bottom));
  hud->ShowOrHidePlayerPanels(false);
  // The chat button goes at once and does not wait for the panels to finish sliding.
  EXPECT_FALSE(chat.ActiveSelf());
  hud->ShowOrHidePlayerPanels(true);  // reversed mid-way: still ends where it belongs
  table.harness.Advance(HudUI::kSlideSeconds + 0.05);
  EXPECT_NEAR(bottom.Rect().LocalPosition().y - startY, HudUI::kPanelSlide, 1);
}

TEST_F(HudTest, TheHudIsInsetByTheSafeArea) {
  struct Case {
    float bottom, top, expectedTop;
  };
  // A top inset of 50 is above the allowance of 30 and shrinks to 20, 30 itself is not above it
  // and stays, and a negative bottom inset counts as 0.
  for (const Case c : {Case{40, 50, 20}, {0, 30, 30}, {-5, 0, 0}}) {
    // Set before the table starts, because the HUD reads the insets once, in its Start.
    table.harness.device().GetWorld().SetSafeAreaInsets({.left = 0, .right = 0, .top = c.top, .bottom = c.bottom});
    table.Start(5);
    table.harness.Step();
    HudUI* hud = HudUI::Instance();
    ASSERT_NE(hud, nullptr);
    const float bottom = std::max(c.bottom, 0.0f);
    engine::Vec2 corners[4];
    hud->gameObject().Rect().WorldCorners(corners);
    EXPECT_NEAR(corners[0].y, bottom, 0.01) << "bottom inset " << c.bottom;
    // The screen is 720 high, so an effective top inset of 20 puts the upper edge at 700.
    EXPECT_NEAR(corners[2].y, 720 - c.expectedTop, 0.01) << "top inset " << c.top;
    const engine::GameObject* bar = hud->bottomBar.get();
    ASSERT_NE(bar, nullptr);
    EXPECT_NEAR(bar->Rect().Size().y, bottom, 0.01);
  }
}

TEST_F(HudTest, AutoPlayPlaysTheLocalSeatsCurrentChoice) {
  table.StartAndWaitForLocalDraw(17);
  // Kept to tell later that the turn has passed on, since the serial grows with the turns.
  const int serial = table.Controller().turnSerial;
  ASSERT_TRUE(table.harness.Tap("AutoPlay"));
  ASSERT_TRUE(table.RunUntil([&] { return table.Controller().phase != TurnPhase::AwaitingDraw; }, 1))
      << "the computer drew for the local seat";
  // A draw can lead into a chain of further draws, which has to end before the discard is due.
  ASSERT_TRUE(table.RunUntil([&] { return table.Controller().phase != TurnPhase::DrawChain; }, 3));
  if (table.Controller().phase == TurnPhase::Over) return;  // the draw won
  ASSERT_TRUE(table.LocalAwaits(TurnPhase::AwaitingDiscard)) << "the discard is the player's again";
  ASSERT_TRUE(table.harness.Tap("AutoPlay"));
  ASSERT_TRUE(table.RunUntil([&] { return table.Controller().turnSerial > serial; }, 3));
  // The second tap discarded one card, which brings the hand back to five after the draw.
  EXPECT_EQ(table.Controller().players[0]->HeldCards().size(), 5u);
}

TEST_F(HudTest, TheChatButtonSaysTheChatIsComingUntilTheChatIsInstalled) {
  table.StartAndWaitForLocalDraw(17);
  MatchScreenHooks::Current().openChat = {};  // a table whose chat panel could not be placed
  ASSERT_TRUE(table.harness.Tap("Chat"));
  table.harness.Step();
  EXPECT_EQ(table.PopupTitle(), kComingSoonTitle) << "the tap is answered on screen";
  // The extra 0.6 seconds let the notice finish closing. An empty title means that no popup is
  // open.
  table.harness.Advance(kComingSoonSeconds + 0.6);
  EXPECT_EQ(table.PopupTitle(), "");

  int opened = 0;
  MatchScreenHooks::Current().openChat = [&] { ++opened; };
  ASSERT_TRUE(table.harness.Tap("Chat"));
  table.harness.Step();
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(table.PopupTitle(), "") << "the chat replaces the notice";
}

}  // namespace
}  // namespace quorrel
