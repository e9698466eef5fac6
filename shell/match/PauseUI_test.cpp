/*
 * Checks pausing, resuming and quitting on the real table scene. Most tests play up to the local
 * player's first draw with seed 17, act by tapping controls by name, and read the result from the
 * clock, the popups and the recorded calls. The short advances between taps give popups and
 * screens time to come and go.
 */
#include "shell/match/PauseUI.h"

#include <gtest/gtest.h>

#include "shell/match/GameOverUI.h"
#include "shell/match/MatchScreensTestTable.h"
#include "shell/modes/RulesUI.h"
#include "table/timer/TimerHandler.h"

namespace quorrel {
namespace {

class PauseTest : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so recordings start empty every time.
  testing::MatchScreensTable table;
};

TEST_F(PauseTest, PauseStopsGameTimeAndTheTurnTimerUntilResumed) {
  table.StartAndWaitForLocalDraw(17);
  // Some of the turn is used up first, so the timer is compared partway through and not at its
  // full value.
  table.harness.Advance(5);
  ASSERT_TRUE(table.harness.Tap("Pause"));
  ASSERT_NE(PauseUI::Instance(), nullptr);
  EXPECT_EQ(table.TimeScale(), 0);
  const double gameTime = table.harness.device().GetClock().GameTime();
  const float timeLeft = TimerHandler::Instance()->GetTimerNormalized();

  table.harness.Advance(30);  // twice a turn's budget of real time
  // Exact equality is right here: at scale 0 nothing is added to game time, so no rounding can
  // creep in.
  EXPECT_EQ(table.harness.device().GetClock().GameTime(), gameTime);
  EXPECT_EQ(TimerHandler::Instance()->GetTimerNormalized(), timeLeft);
  EXPECT_TRUE(table.LocalAwaits(TurnPhase::AwaitingDraw)) << "the turn waits with the time";
  EXPECT_EQ(table.PopupTitle(), "");

  ASSERT_TRUE(table.harness.Tap("Close"));
  EXPECT_EQ(table.TimeScale(), 1);
  ASSERT_TRUE(table.RunUntil([] { return PauseUI::Instance() == nullptr; }, 1)) << "the pause screen closes";
  // The turn's budget is 15 seconds and at least 5 were used before the pause, so about 10 remain.
  // A timer that restarted from its full budget would miss the limit of 11.
  EXPECT_TRUE(table.RunUntil([&] { return table.PopupTitle() == "TIME OUT!"; }, 11)) << "the timer runs on";
}

TEST_F(PauseTest, PausingOutsideSinglePlayerLeavesGameTimeRunning) {
  // Has to follow the table's constructor, which turns pausing on.
  MatchSettings::Current().AllowPause = false;
  table.StartAndWaitForLocalDraw(17);
  // The screen still opens in such a match; only the clock is left alone.
  ASSERT_NE(PauseUI::ShowUI(), nullptr);
  EXPECT_EQ(table.TimeScale(), 1);
}

TEST_F(PauseTest, GoingToTheBackgroundPausesOnlyASinglePlayerMatch) {
  table.StartAndWaitForLocalDraw(17);
  table.harness.device().GetWorld().SendApplicationPause(true);
  ASSERT_NE(PauseUI::Instance(), nullptr);
  EXPECT_EQ(table.TimeScale(), 0);
  table.harness.device().GetWorld().SendApplicationPause(false);
  EXPECT_EQ(table.TimeScale(), 0) << "coming back leaves the player to resume";

  ASSERT_TRUE(table.harness.Tap("Close"));
  // The first screen has to be gone, or the last check would find it and say nothing about the
  // second event.
  ASSERT_TRUE(table.RunUntil([] { return PauseUI::Instance() == nullptr; }, 1));
  MatchSettings::Current().AllowPause = false;
  table.harness.device().GetWorld().SendApplicationPause(true);
  EXPECT_EQ(PauseUI::Instance(), nullptr) << "play goes on for the others";
}

TEST_F(PauseTest, QuitAsksFirstAndYesLeavesForTheMenu) {
  // A stored room gives the later check something that leaving has to change.
  table.harness.device().Settings().SetString(kCurrentRoomKey, "room-7");
  table.StartAndWaitForLocalDraw(17);
  ASSERT_TRUE(table.harness.Tap("Pause"));
  table.harness.Advance(0.2);

  ASSERT_TRUE(table.harness.Tap("QuitGame"));
  table.harness.Advance(0.4);
  EXPECT_EQ(table.PopupTitle(), "QUIT GAME?");
  EXPECT_EQ(PopupUI::Instance()->messageText->text, "You'll lose the game if you quit. Are you sure you want to quit?");
  ASSERT_TRUE(table.harness.Tap("No"));
  // Lets the refused question go away before QuitGame is tapped a second time.
  table.harness.Advance(0.7);
  EXPECT_EQ(table.SceneName(), kTableSceneName);
  EXPECT_EQ(table.TimeScale(), 0) << "still paused";
  EXPECT_EQ(table.recorded.disconnects, 0);

  ASSERT_TRUE(table.harness.Tap("QuitGame"));
  table.harness.Advance(0.4);
  ASSERT_TRUE(table.harness.Tap("Yes"));
  // One step is a thirtieth of a second, too short for any wait on a closing popup to go
  // unnoticed.
  table.harness.Step();
  EXPECT_EQ(table.SceneName(), kMenuScene) << "at once: the pause screen never shows again on the way out";
  EXPECT_EQ(table.TimeScale(), 1);
  EXPECT_EQ(table.harness.device().Settings().GetString(kCurrentRoomKey, "unset"), "");
  EXPECT_EQ(table.recorded.disconnects, 1);
  EXPECT_EQ(table.recorded.profileResets, 1);
  EXPECT_EQ(table.recorded.multiplierClears, 1);
  EXPECT_EQ(table.recorded.cash + table.recorded.coins, 0) << "leaving pays nothing";
  EXPECT_EQ(table.recorded.exp, 0);
  // Comparing the whole list also proves that asking, and answering No, logged nothing.
  EXPECT_EQ(table.recorded.events, std::vector<std::string>{"QuitGame_Default"});
}

TEST_F(PauseTest, RulesOpensTheRulesScreenWhilePaused) {
  table.StartAndWaitForLocalDraw(17);
  ASSERT_TRUE(table.harness.Tap("Pause"));
  table.harness.Advance(0.2);
  ASSERT_TRUE(table.harness.Tap("Rules"));
  table.harness.Step();
  // The rules open on top of the pause, which neither closes nor lets time run.
  EXPECT_NE(RulesUI::Instance(), nullptr);
  EXPECT_EQ(table.TimeScale(), 0);
  EXPECT_EQ(table.recorded.events, std::vector<std::string>{"RulesPressedFromPause"});
}

TEST_F(PauseTest, TheQuitEventNamesTheModeAndMarksEventChallenges) {
  struct Case {
    GameMode mode;
    bool isEvent;
    const char* name;
  };
  // The last case repeats the Default mode of the first, so the event flag alone accounts for the
  // "E_" prefix.
  for (const Case c : {Case{GameMode::Default, false, "QuitGame_Default"}, {GameMode::Custom, false, "QuitGame_Custom"},
                       {GameMode::LAN, false, "QuitGame_LAN"}, {GameMode::Default, true, "E_QuitGame_Default"}}) {
    MatchSettings::Current().Mode = c.mode;
    MatchSettings::Current().IsEventMatch = c.isEvent;
    EXPECT_EQ(QuitEventName(), c.name);
  }
}

TEST_F(PauseTest, TheHudsControlsGoAtOnceWhenTheResultOpens) {
  table.StartAndWaitForLocalDraw(17);
  table.Controller().StopTurnRoutines();
  table.Controller().StartRoutine(table.Controller().GameOver(false));
  // The controller's ending shows a notice before the result, hence the generous limit.
  ASSERT_TRUE(table.RunUntil([] { return GameOverUI::Instance() != nullptr; }, 8));
  // Two frames are about 0.07 seconds, so the controls have to vanish and cannot fade out along
  // with the HUD.
  table.harness.Step(2);
  EXPECT_EQ(table.harness.Find("Pause"), nullptr) << "nothing of the HUD shows through the result fading in";
  EXPECT_EQ(table.harness.Find("AutoPlay"), nullptr);
}

TEST_F(PauseTest, PauseIsRefusedOnceTheMatchIsDecided) {
  table.StartAndWaitForLocalDraw(17);
  table.Controller().StopTurnRoutines();
  table.Controller().StartRoutine(table.Controller().GameOver(true));
  // One step into the ending is enough for the controller's phase to be Over, which is what
  // CanPause looks at.
  table.harness.Step();
  HudUI* hud = HudUI::Instance();
  ASSERT_NE(hud, nullptr);
  const engine::Button* pause = hud->pauseButton.get();
  ASSERT_NE(pause, nullptr);
  EXPECT_FALSE(pause->interactable);
  EXPECT_EQ(PauseUI::ShowUI(), nullptr) << "even by a tap that arrives before the button is greyed";
  // The tap's own result is ignored, since a greyed button may refuse it; what counts is that no
  // pause screen follows.
  table.harness.Tap("Pause");
  EXPECT_EQ(PauseUI::Instance(), nullptr);
  EXPECT_EQ(table.TimeScale(), 1);
}

}  // namespace
}  // namespace quorrel
