// A "Live" challenge played online: four devices in one team match over the in-process chat
// service, the challenge on the master's device. Its result follows the team's, and a device
// that is not in a challenge records nothing.
#include <gtest/gtest.h>

#include "engine/core/Device.h"
#include "multiplayer/sync/InProcessMatch.h"
#include "progression/ProgressionServices.h"
#include "progression/events/EventsHandler.h"
#include "progression/tasks/DailyTaskController.h"

namespace quorrel {
namespace {

// Device 0 alone takes the challenge into four matches, and its handler is checked against the
// real winner after each one.
TEST(OnlineChallengeTest, ALiveChallengeTakesTheTeamsResultOfEachMatch) {
  InProcessMatch match({.humans = {0, 1, 2, 3}, .team = true, .seed = 7, .setUpDevice = [] {
                          engine::GameObject& progress = engine::DeviceWorld().Create("Progress");
                          // The progress object has to outlive scene loads, or the joined
                          // challenge would be lost between matches.
                          engine::DeviceWorld().KeepAcrossScenes(progress);
                          AddProgression(progress);
                        }});
  ASSERT_TRUE(match.Connect());
  constexpr std::int32_t kElites = 7;
  int wins = 0, losses = 0, finished = 0;
  for (int round = 0; round < 4; ++round) {
    match.On(0, [&] {
      EventsHandler& events = *EventsHandler::Instance();
      // True in the first round and after a round that finished the challenge, since finishing
      // removes the record.
      if (!events.JoinedChallenge(kElites)) {
        ASSERT_TRUE(events.JoinChallengeInfo(*events.GetChallengeInfo(kElites)));
      }
      // Runs before the match starts, so the event flag is already on while it is played.
      ASSERT_TRUE(events.StartChallengeMatch(kElites));
      DailyTaskController& tasks = *DailyTaskController::Instance();
      tasks.tasks = {tasks.Find("2c")};
    });
    ASSERT_TRUE(match.StartMatch()) << "match " << round;
    ASSERT_EQ(match.PlayToEnd(400, 3600), InProcessMatch::Outcome::Decided) << "match " << round;
    const int winner = match.Master().winner;
    // Seats 0 and 2 are partners, so a win by seat 2 is also a win for device 0.
    const bool teamWon = winner == 0 || winner == 2;
    match.On(0, [&] {
      EventsHandler& events = *EventsHandler::Instance();
      EXPECT_EQ(EventsHandler::ActiveChallengeStatus(), teamWon ? EventGameStatus::Won : EventGameStatus::Lose) << "match " << round;
      EXPECT_EQ(DailyTaskController::Instance()->Find("2c")->Progress, round + 1) << "an event match played";
      const ChallengeInfo* judged = events.EvaluateActiveChallenge();
      ASSERT_NE(judged, nullptr);
      (teamWon ? wins : losses) += 1;
      EXPECT_EQ(judged->Wins, wins);
      EXPECT_EQ(judged->Loses, losses);
      if (judged->IsFinished()) {  // ELITES has one chance
        ++finished;
        events.RemoveChallenge(kElites);
        // The next join starts from zero, so the expected counts must too.
        wins = losses = 0;
      }
    });
    match.On(1, [] { EXPECT_EQ(EventsHandler::ActiveChallengeStatus(), EventGameStatus::Started) << "not in a challenge"; });
  }
  // Challenge 7 ends after 3 wins or 1 loss, so four matches must finish it at least once whatever
  // the results.
  EXPECT_GT(finished, 0) << "the challenge ended at least once over four matches";
}

}  // namespace
}  // namespace quorrel
