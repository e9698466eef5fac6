/*
 * Checks how the statistics are counted, saved and restored. Each test starts with a new harness
 * and a StatsHandler on a game object, so Awake has registered its block. The tests raise counters
 * through the Add methods or feed maps to SetData, then compare the public fields or the whole map
 * from GetData.
 */
#include "accounts/statistics/StatsHandler.h"

#include <gtest/gtest.h>

#include "accounts/profile/FeatureBlocks.h"
#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"

namespace quorrel {
namespace {

class StatsHandlerTest : public ::testing::Test {
 protected:
  engine::Harness harness;
  engine::DeviceScope scope{harness.device()};
  // The initialiser uses the current device's world, so the scope must be declared before it.
  StatsHandler& stats = engine::DeviceWorld().Create("Stats").AddComponent<StatsHandler>();
};

TEST_F(StatsHandlerTest, EachKindOfMatchHasItsCounters) {
  // Pointers to members let each row name the two counters it expects to change.
  struct Case {
    bool isSingle;
    GameMode mode;
    std::int32_t StatsHandler::*played;
    std::int32_t StatsHandler::*won;
  };
  // The second row shows that isSingle outweighs the mode; the last uses a value without a case of
  // its own, which falls to the online counters.
  const Case cases[] = {
      {true, GameMode::Default, &StatsHandler::SinglePlayerPlayed, &StatsHandler::SinglePlayerWon},
      {true, GameMode::LAN, &StatsHandler::SinglePlayerPlayed, &StatsHandler::SinglePlayerWon},
      {false, GameMode::Default, &StatsHandler::MultiplayerPlayed, &StatsHandler::MultiplayerWon},
      {false, GameMode::Custom, &StatsHandler::PrivatePlayed, &StatsHandler::PrivateWon},
      {false, GameMode::LAN, &StatsHandler::LanPlayed, &StatsHandler::LanWon},
      {false, static_cast<GameMode>(9), &StatsHandler::MultiplayerPlayed, &StatsHandler::MultiplayerWon},
  };
  for (const Case& c : cases) {
    // Clears the counts of the row before, so that each row starts from 0.
    stats.SetData(nullptr);
    stats.AddGamePlayed(c.isSingle, c.mode);
    stats.AddGamePlayed(c.isSingle, c.mode);
    stats.AddGameWon(c.isSingle, c.mode);
    EXPECT_EQ(stats.*c.played, 2);
    EXPECT_EQ(stats.*c.won, 1);
    // Still 2 after two matches and a win: the win is not added, and no other played counter
    // moved.
    EXPECT_EQ(stats.TotalPlayed(), 2);
  }
  stats.LanWon = INT32_MAX;
  stats.AddGameWon(false, GameMode::LAN);
  EXPECT_EQ(stats.LanWon, INT32_MAX);
}

TEST_F(StatsHandlerTest, TheBlockRoundTripsWithChallenges) {
  stats.AddGamePlayed(true, GameMode::Default);
  stats.AddGamePlayed(false, GameMode::Custom);
  stats.AddEventPlayed(3);
  stats.AddEventPlayed(3);
  stats.AddEventWon(3);
  // Challenge 0 was never joined, so it must be saved with "P" 0 and "W" 1.
  stats.AddEventWon(0);
  const UserData data = stats.GetData();
  EXPECT_EQ(data, UserData::parse(R"({"ST": {"S": "1", "s": "0", "M": "0", "m": "0", "P": "1", "p": "0",
      "L": "0", "l": "0", "E": {"0": {"P": "0", "W": "1"}, "3": {"P": "2", "W": "1"}}}})"));

  // Built directly and not added to a game object: converting data needs no registered block.
  StatsHandler copy;
  copy.SetData(&data);
  EXPECT_EQ(copy.GetData(), data);

  // No "E": the challenges stay as they are; no "ST": everything back to 0.
  const UserData noEvents = UserData::parse(R"({"ST": {"S": "5", "s": "0", "M": "0", "m": "0", "P": "0",
      "p": "0", "L": "0", "l": "0"}})");
  // "S" goes from 1 to 5 while challenge 3 keeps its 2 and 1.
  copy.SetData(&noEvents);
  EXPECT_EQ(copy.SinglePlayerPlayed, 5);
  EXPECT_EQ(copy.EventsStats.at(3), (EventStats{2, 1}));
  const UserData other = {{"N", "x"}};
  copy.SetData(&other);
  EXPECT_EQ(copy.TotalPlayed(), 0);
  EXPECT_TRUE(copy.EventsStats.empty());
}

TEST_F(StatsHandlerTest, BadStoredValuesReadAsZeroOrAreSkipped) {
  // "M" is a bare number and still counts; the negative and the non-numeric text read as 0, as
  // does the missing "L". Of the challenges only "1" stays: "x" and "-2" are no valid ids, and the
  // value of "4" is not a map.
  const UserData damaged = UserData::parse(R"({"ST": {"S": "-4", "s": "x", "M": 7, "P": "2",
      "E": {"1": {"P": "3"}, "x": {"P": "1", "W": "1"}, "-2": {"P": "1"}, "4": "bad"}}})");
  stats.SetData(&damaged);
  EXPECT_EQ(stats.SinglePlayerPlayed, 0);
  EXPECT_EQ(stats.SinglePlayerWon, 0);
  EXPECT_EQ(stats.MultiplayerPlayed, 7);
  EXPECT_EQ(stats.PrivatePlayed, 2);
  EXPECT_EQ(stats.LanPlayed, 0);
  ASSERT_EQ(stats.EventsStats.size(), 1u);
  EXPECT_EQ(stats.EventsStats.at(1), (EventStats{3, 0}));
  EXPECT_TRUE(harness.device().GetLog().Contains("the challenge entry \"x\" is skipped"));

  // The 7 loaded above must not survive an "ST" of the wrong type.
  const UserData notAMap = {{"ST", "12"}};
  stats.SetData(&notAMap);
  EXPECT_EQ(stats.MultiplayerPlayed, 0);
}

TEST_F(StatsHandlerTest, ItIsTheStatsBlockWhileItLives) {
  ASSERT_EQ(FeatureBlocks::All().size(), 1u);
  EXPECT_EQ(FeatureBlocks::All()[0].prefsKey, "Stats");
  // Destroys the component at once, so stats dangles from here on; only static calls may follow.
  engine::DeviceWorld().DestroyImmediate(&stats.gameObject());
  EXPECT_TRUE(FeatureBlocks::All().empty());
  EXPECT_EQ(StatsHandler::Instance(), nullptr);
}

}  // namespace
}  // namespace quorrel
