/*
 * Checks the room code in both directions: each combination of rules is written and read back,
 * then odd and wrongly sized codes are read. The settings are shared by the whole device, so each
 * step sets them afresh before it looks at them.
 */
#include "multiplayer/RoomType.h"

#include <gtest/gtest.h>

#include "engine/testing/Harness.h"
#include "table/match/MatchSettings.h"

namespace quorrel {
namespace {

class RoomTypeTest : public ::testing::Test {
 protected:
  // Members are built in the order they are declared, so the harness exists before the scope makes
  // its device current; they go in reverse order.
  RoomTypeTest() : scope(harness.device()) {}
  engine::Harness harness;
  engine::DeviceScope scope;
};

TEST_F(RoomTypeTest, EveryRuleSetRoundTrips) {
  for (bool wild : {false, true}) {
    for (bool team : {false, true}) {
      for (GameMode mode : {GameMode::Default, GameMode::Custom, GameMode::LAN}) {
        MatchSettings::Current() = MatchSettings{.IsWildCardEnabled = wild, .Is2v2 = team, .Mode = mode};
        const std::string code = GetCurrentRoomType();
        // Resets the settings in between, so that what is read back can come only from the code.
        MatchSettings::Current() = MatchSettings{};
        ASSERT_TRUE(SetRoomProperties(code)) << code;
        const auto& read = MatchSettings::Current();
        EXPECT_EQ(read.IsWildCardEnabled, wild) << code;
        EXPECT_EQ(read.Is2v2, team) << code;
        EXPECT_EQ(read.Mode, mode) << code;
      }
    }
  }
  // Both rules on give "1" and "1", and Custom gives the third "1".
  MatchSettings::Current() = MatchSettings{.IsWildCardEnabled = true, .Is2v2 = true, .Mode = GameMode::Custom};
  EXPECT_EQ(GetCurrentRoomType(), "111");
  EXPECT_EQ(GetGameType(), "Quorrel");
}

TEST_F(RoomTypeTest, CodesReadLeniently) {
  struct Case {
    const char* code;
    bool wild, team;
    GameMode mode;
    const char *gameType, *teamType, *gameMode;
  };
  // In "113" the 3 is neither "0" nor "1", so the mode is LAN; in "201" the 2 does not switch the
  // wild card on.
  const Case cases[] = {
      {"102", true, false, GameMode::LAN, "Quorrel", "Singles", "Local"},
      {"113", true, true, GameMode::LAN, "Quorrel", "2v2", "Local"},
      {"010", false, true, GameMode::Default, "Classic", "2v2", "Online"},
      {"201", false, false, GameMode::Custom, "Classic", "Singles", "Custom"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(SetRoomProperties(c.code));
    const auto& read = MatchSettings::Current();
    EXPECT_EQ(read.IsWildCardEnabled, c.wild) << c.code;
    EXPECT_EQ(read.Is2v2, c.team) << c.code;
    EXPECT_EQ(read.Mode, c.mode) << c.code;
    EXPECT_EQ(GetGameType(c.code), c.gameType) << c.code;
    EXPECT_EQ(GetTeamType(c.code), c.teamType) << c.code;
    EXPECT_EQ(GetGameMode(c.code), c.gameMode) << c.code;
  }
  // Not three characters: the rules stay as they are, and the labels are those of the defaults.
  MatchSettings::Current() = MatchSettings{.IsWildCardEnabled = true};
  // Lengths 0, 2 and 4, none of them the one accepted length.
  for (const char* bad : {"", "11", "1100"}) {
    EXPECT_FALSE(SetRoomProperties(bad)) << bad;
    EXPECT_TRUE(MatchSettings::Current().IsWildCardEnabled);
  }
  // The labels take codes the setter refuses: an empty one falls through to "Local", and "1" alone
  // is enough for the game type.
  EXPECT_EQ(GetGameMode(""), "Local");
  EXPECT_EQ(GetGameType("1"), "Quorrel");
}

}  // namespace
}  // namespace quorrel
