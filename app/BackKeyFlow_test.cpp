// The back key through the whole app, as a player presses it: it answers the first-run question
// with "No", leaves the options and the mode selection, and at the table pauses the match, closes
// the quit question over the pause screen and then the pause screen itself.
#include <gtest/gtest.h>

#include "app/GameSetup.h"
#include "engine/testing/Harness.h"
#include "shell/match/PauseUI.h"
#include "shell/menu/OptionsUI.h"
#include "shell/modes/GameModeSelectionUI.h"
#include "shell/modes/RulesUI.h"
#include "shell/screens/PopupUI.h"
#include "table/match/GameController.h"

namespace quorrel {
namespace {

class BackKeyFlowTest : public ::testing::Test {
 protected:
  std::string PopupTitle() {
    PopupUI* popup = PopupUI::Instance();
    return popup && popup->titleText && !popup->IsClosing() ? popup->titleText->text : "";
  }
  bool TapWhenShown(std::string_view control) {
    if (!harness.RunUntil([&] { return harness.Find(control) != nullptr; }, 5)) return false;
    harness.Advance(0.5);
    return harness.Tap(control);
  }
  void Back() {
    harness.Key(engine::EditKey::Escape);
    harness.Advance(0.6);  // fades and slides finish
  }
  double TimeScale() { return harness.device().GetClock().TimeScale(); }

  engine::Harness harness{{.name = "back", .frameStep = 1.0 / 30.0}};
  engine::DeviceScope scope{harness.device()};
};

TEST_F(BackKeyFlowTest, BackClosesPopupsAndScreensAndPausesAMatch) {
  SetUpDevice(harness.device());
  StartGame(harness.device(), "start");
  ASSERT_TRUE(harness.RunUntil([&] { return PopupTitle() == "LEARN?"; }, 10));
  harness.Advance(0.5);
  Back();
  EXPECT_EQ(PopupUI::Instance(), nullptr) << "the question is closed";
  EXPECT_EQ(RulesUI::Instance(), nullptr) << "as its No would: no rules";

  ASSERT_TRUE(TapWhenShown("Options"));
  harness.Advance(0.5);
  ASSERT_NE(OptionsUI::Instance(), nullptr);
  Back();
  EXPECT_EQ(OptionsUI::Instance(), nullptr) << "back from the options to the menu";
  EXPECT_NE(harness.Find("SinglePlayer"), nullptr);
  Back();  // nothing open on the menu: nothing happens
  EXPECT_NE(harness.Find("SinglePlayer"), nullptr);

  ASSERT_TRUE(TapWhenShown("SinglePlayer"));
  harness.Advance(0.5);
  ASSERT_NE(GameModeSelectionUI::Instance(), nullptr);
  Back();
  EXPECT_EQ(GameModeSelectionUI::Instance(), nullptr);

  ASSERT_TRUE(TapWhenShown("SinglePlayer"));
  ASSERT_TRUE(TapWhenShown("Play"));
  ASSERT_TRUE(harness.RunUntil(
      [] {
        auto* controller = GameController::Instance();
        return controller && controller->IsAwaitingChoice();
      },
      15))
      << "the match is under way";
  Back();
  ASSERT_NE(PauseUI::Instance(), nullptr) << "back pauses the match";
  EXPECT_EQ(TimeScale(), 0);

  ASSERT_TRUE(harness.Tap("QuitGame"));
  ASSERT_TRUE(harness.RunUntil([&] { return PopupTitle() == "QUIT GAME?"; }, 2));
  harness.Advance(0.5);
  Back();
  EXPECT_EQ(PopupUI::Instance(), nullptr) << "back answers the question with No";
  ASSERT_NE(PauseUI::Instance(), nullptr) << "and the match stays paused";
  EXPECT_NE(GameController::Instance(), nullptr);

  Back();
  EXPECT_EQ(PauseUI::Instance(), nullptr) << "back closes the pause screen";
  EXPECT_EQ(TimeScale(), 1) << "and play goes on";
}

}  // namespace
}  // namespace quorrel
