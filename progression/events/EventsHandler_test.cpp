/*
 * Checks the event challenges on one test device with the progression services running: the free
 * first join, judging, earned rewards, loading of damaged state and matches started by invitation.
 * Most state is reached through the handler's own calls, in the order join, start, record,
 * evaluate, remove. A few cases write counts or fields directly to reach a state without playing
 * to it.
 */
#include "progression/events/EventsHandler.h"

#include <gtest/gtest.h>

#include "accounts/statistics/StatsHandler.h"
#include "progression/events/ChallengeLauncher.h"
#include "progression/events/ChallengeProgress.h"
#include "progression/events/EventCatalogue.h"
#include "progression/tasks/DailyTaskController.h"
#include "progression/testing/ProgressionTestServices.h"
#include "table/match/MatchSettings.h"

namespace quorrel {
namespace {

// The scope is built from the harness's device, so harness must be declared first; destruction
// runs in reverse and ends the scope before the harness. SetUp runs once both exist.
class EventsHandlerTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::StartProgressionServices(harness); }
  EventsHandler& Events() { return *EventsHandler::Instance(); }
  // Joins and plays one match of the challenge with this result, judged at the menu.
  void PlayMatch(std::int32_t id, EventGameStatus result) {
    // The challenge must already be joined, or StartChallengeMatch refuses and the helper stops
    // here.
    ASSERT_TRUE(Events().StartChallengeMatch(id));
    // Started means nothing is recorded, which leaves the cleared result from the start and is
    // judged as a loss.
    if (result != EventGameStatus::Started) Events().RecordResult(result);
    ASSERT_NE(Events().EvaluateActiveChallenge(), nullptr);
  }

  engine::Harness harness{{.name = "events"}};
  engine::DeviceScope scope{harness.device()};
};

// The free entry is spent by joining, not by finishing, so the fee is back to 200 once the record
// is removed.
TEST_F(EventsHandlerTest, RookieIsFreeOnceThenCostsItsFee) {
  EXPECT_EQ(Events().GetChallengeInfo(0)->EntryFee, 0);
  EXPECT_FALSE(Events().GetChallengeInfo(10)) << "no challenge outside 0-9";
  ASSERT_TRUE(Events().JoinChallengeInfo(*Events().GetChallengeInfo(0)));
  EXPECT_TRUE(Events().GetChallengeInfo(0)->Entered);
  Events().RemoveChallenge(0);
  EXPECT_EQ(Events().GetChallengeInfo(0)->EntryFee, 200);
  EXPECT_FALSE(Events().GetChallengeInfo(0)->Entered) << "joined again from zero";
}

TEST_F(EventsHandlerTest, WinsAndLossesAreJudgedOnceAndTheFinishedChallengeCountsInTheStatistics) {
  StatsHandler& stats = *StatsHandler::Instance();
  DailyTaskController& tasks = *DailyTaskController::Instance();
  // Makes "2a" the sole current task, so its progress can come from the join below.
  tasks.tasks = {tasks.Find("2a")};
  ASSERT_TRUE(Events().JoinChallengeInfo(*Events().GetChallengeInfo(0)));
  EXPECT_EQ(stats.EventsStats[0].played, 1);
  EXPECT_EQ(tasks.Find("2a")->Progress, 1) << "joining a 5-win event";

  PlayMatch(0, EventGameStatus::Won);
  PlayMatch(0, EventGameStatus::Started);  // quit, or the connection lost: no result recorded
  EXPECT_EQ(Events().JoinedChallenge(0)->Wins, 1);
  EXPECT_EQ(Events().JoinedChallenge(0)->Loses, 1);
  EXPECT_FALSE(EventsHandler::IsPlaying());
  EXPECT_FALSE(MatchSettings::Current().IsEventMatch) << "the next match is an ordinary one";
  EXPECT_EQ(Events().EvaluateActiveChallenge(), nullptr) << "a match is judged once";

  // One win is already counted, so four more reach the target of 5; the single loss so far did not
  // end the challenge.
  for (int win = 0; win < 4; ++win) PlayMatch(0, EventGameStatus::Won);
  ChallengeInfo& rookie = *Events().JoinedChallenge(0);
  EXPECT_TRUE(rookie.IsFinished());
  const ChallengeRewards earned = CalculateEarned(rookie);
  EXPECT_EQ(earned.ScratchCards, (std::vector<ScratchCard>{{u'S', 2}, {u'L', 2}}));
  EXPECT_EQ(earned.Coins, 500);
  Events().RemoveChallenge(0);
  EXPECT_EQ(stats.EventsStats[0].won, 1);

  // The new record starts from zero, so the earlier loss does not count and it takes two losses to
  // finish.
  ASSERT_TRUE(Events().JoinChallengeInfo(*Events().GetChallengeInfo(0)));
  PlayMatch(0, EventGameStatus::Lose);
  PlayMatch(0, EventGameStatus::Lose);
  EXPECT_TRUE(Events().JoinedChallenge(0)->IsFinished());
  EXPECT_EQ(CalculateEarned(*Events().JoinedChallenge(0)), ChallengeRewards{}) << "lost before any win: nothing";
  Events().RemoveChallenge(0);
  EXPECT_EQ(stats.EventsStats[0].won, 1) << "a lost challenge is not won";
}

TEST_F(EventsHandlerTest, EarnedRewardsAndMarksFollowTheCatalogue) {
  ChallengeInfo rookie = *CatalogueChallenge(0);
  rookie.Wins = 3;
  // Three wins pay just the rewards passed so far: one S item and 100 coins, against two S, two L
  // and 500 coins at five wins.
  EXPECT_EQ(CalculateEarned(rookie), (ChallengeRewards{{{u'S', 1}}, 100, 0, {}}));
  ChallengeInfo bestie = *CatalogueChallenge(6);
  bestie.Wins = 10;
  EXPECT_EQ(CalculateEarned(bestie), (ChallengeRewards{{}, 0, 0, {{RarityType::Special, 3}}}));
  const ChallengeInfo& masters = *CatalogueChallenge(8);
  EXPECT_EQ(BarStep(masters), 333);
  EXPECT_EQ(RewardMarkPosition(masters, masters.ProgressRewards.back()), 929);
  EXPECT_EQ(RewardMarkPosition(masters, masters.ProgressRewards.front()), 333);
  for (std::int32_t id = 0; id < kChallengeCount; ++id) {
    ChallengeInfo all = *CatalogueChallenge(id);
    all.Wins = all.TargetWin;
    ChallengeRewards sum = CalculateEarned(all);
    // Earned sums leave WinsRequired at 0, and equality compares that field too, so it is filled
    // in before comparing with the total.
    sum.WinsRequired = all.TargetWin;
    EXPECT_EQ(sum, all.TotalReward) << all.Title << ": the total is what the whole way pays";
  }
}

TEST_F(EventsHandlerTest, TheSavedStateRoundTripsAndBadEntriesAreRepaired) {
  // The final comparison is exact, so this text must use the form GetEventsData writes: numbers as
  // strings and one object per challenge.
  const UserData example = UserData::parse(R"({"ET":{"F":"0","P":"0","S":"1","A":"3","C":[{"3":["4","1"]}],"U":["1","3"]}})");
  Events().SetEventsData(&example);
  EXPECT_FALSE(Events().isFreeChallenge);
  EXPECT_EQ(Events().JoinedChallenge(3)->Wins, 4);
  EXPECT_EQ(Events().ActiveChallenge(), Events().JoinedChallenge(3)) << "the same record";
  EXPECT_EQ(Events().GetEventsData(), example);

  // Covers the load rules one by one: ids 12 and -1 are out of range, 2 has one count, 4 has no
  // list, 1 has a count that is not a number, and 7 and {} hold no challenge. Result 7 is unknown,
  // and active challenge 5 is not joined.
  const UserData broken = UserData::parse(R"({"ET":{"F":"1","P":"1","S":"7","A":"5",
      "C":[{"12":["1","0"]},{"-1":["1","0"]},{"2":["1"]},{"4":"x"},{"1":["a","0"]},7,{},
           {"7":["9","4"]},{"7":["0","0"]},{"9":["2","0"]}],
      "U":["3","3","x","11","4"]}})");
  Events().SetEventsData(&broken);
  EXPECT_EQ(Events().challenges.size(), 2u) << "only 7 and 9 are usable";
  EXPECT_EQ(Events().JoinedChallenge(7)->Wins, 3) << "cut to the target; the first entry of 7 kept";
  EXPECT_EQ(Events().JoinedChallenge(7)->Loses, 1);
  EXPECT_EQ(Events().JoinedChallenge(9)->Wins, 2);
  EXPECT_FALSE(EventsHandler::IsPlaying()) << "the active challenge 5 was never joined";
  EXPECT_EQ(Events().ActiveChallenge(), nullptr);
  EXPECT_EQ(EventsHandler::ActiveChallengeStatus(), EventGameStatus::Started);
  // The second 3 is a repeat, and "x" and "11" are not valid ids.
  EXPECT_EQ(Events().unlocked, (std::vector<std::int32_t>{3, 4}));

  // Null data still resets, so nothing from the previous load remains.
  Events().SetEventsData(nullptr);
  EXPECT_TRUE(Events().challenges.empty());
  EXPECT_TRUE(Events().isFreeChallenge);
}

TEST_F(EventsHandlerTest, AFriendsMatchCountsOnlyForTheSameLiveChallengeRunningHere) {
  for (const std::int32_t id : {1, 7, 8}) ASSERT_TRUE(Events().JoinChallengeInfo(*Events().GetChallengeInfo(id)));
  // One loss finishes challenge 8, so it is joined but can no longer be played.
  Events().JoinedChallenge(8)->Loses = 1;  // lost, not yet collected
  const struct {
    const char* named;
    bool plays;
  } cases[] = {{"7", true}, {"1", false}, {"8", false}, {"9", false}, {"07x", false}, {"", false}, {"-1", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("named \"") + c.named + "\"");
    // The "7" case leaves a match running; without this the later cases would still see it.
    EventsHandler::SetPlaying(false);
    Events().activeChallengeId.reset();
    PlayInvitedChallenge(c.named);
    EXPECT_EQ(EventsHandler::IsPlaying(), c.plays);
    EXPECT_EQ(Events().ActiveChallenge() != nullptr, c.plays);
  }
}

}  // namespace
}  // namespace quorrel
