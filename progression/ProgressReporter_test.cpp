/*
 * Plays two event matches through the real observers and hooks, showing each end twice, and checks
 * that task progress and the challenge status move once per deal. The reporter is never called
 * directly: the services started by the harness must have enabled it. The last part fires a chat
 * and a wheel hook to show that they reach the tasks too.
 */
#include "progression/ProgressReporter.h"

#include <gtest/gtest.h>

#include "economy/EconomyHooks.h"
#include "progression/events/EventsHandler.h"
#include "progression/tasks/DailyTaskController.h"
#include "progression/testing/ProgressionTestServices.h"
#include "shell/emoticons/ChatTaskHooks.h"
#include "table/match/MatchSettings.h"

namespace quorrel {
namespace {

TEST(ProgressReporterTest, AMatchEndShownTwiceCountsOnce) {
  engine::Harness harness{{.name = "reporter"}};
  engine::DeviceScope scope(harness.device());
  testing::StartProgressionServices(harness);
  DailyTaskController& tasks = *DailyTaskController::Instance();
  tasks.tasks = {tasks.Find("3a"), tasks.Find("2c"), tasks.Find("5b"), tasks.Find("5c")};
  EventsHandler& events = *EventsHandler::Instance();
  ASSERT_TRUE(events.JoinChallengeInfo(*events.GetChallengeInfo(0)));
  ASSERT_TRUE(events.StartChallengeMatch(0));

  const MatchReport report{.isSinglePlayer = true, .mode = GameMode::Default, .isEventMatch = true, .withFriends = false};
  MatchSettings& settings = MatchSettings::Current();
  for (int deal = 0; deal < 2; ++deal) {
    MatchObservers::Notify([&](MatchObserver& o) { o.OnGamePlayed(report); });
    // The serial rises between the played and the won report. From serial s, the first deal is
    // played at s and won at s+1; the second is played at s+1 and won at s+2. The shared s+1
    // counts for both kinds because their counters are separate.
    ++settings.DealSerial;
    for (int shown = 0; shown < 2; ++shown) {  // a late repair shows the same end again
      MatchObservers::Notify([&](MatchObserver& o) { o.OnGameWon(report); });
      MatchObservers::Notify([&](MatchObserver& o) { o.OnEventResult(EventGameStatus::Won); });
    }
    // Puts the challenge back in play for the second deal. After the last one the status is left
    // alone, so the check below sees the recorded win.
    if (deal == 0) EventsHandler::SetActiveChallengeStatus(EventGameStatus::Started);
  }
  EXPECT_EQ(tasks.Find("2c")->Progress, 2) << "two matches played";
  EXPECT_EQ(tasks.Find("3a")->Progress, 2) << "two won";
  EXPECT_EQ(EventsHandler::ActiveChallengeStatus(), EventGameStatus::Won);

  ChatTaskHooks::Current().ChatMessageUsed();
  EXPECT_EQ(tasks.Find("5b")->Progress, 1) << "the in-match chat reports here";
  EconomyHooks::LuckyWheelSpinned();
  EXPECT_EQ(tasks.Find("5c")->Progress, 1) << "and the wheel";
}

}  // namespace
}  // namespace quorrel
