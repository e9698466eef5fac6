/*
 * Checks the reading of remote values from JSON literals, without a device or a cloud connection.
 * Each test goes through Read, which also checks the number of complaints, so a value refused
 * silently or reported twice fails as well. The cases cover absent keys, accepted values, refused
 * values and the textual version comparison.
 */
#include "remote_content/config/RemoteConfigValues.h"

#include <gtest/gtest.h>

namespace quorrel {
namespace {

// The JSON is printed on a mismatch, since the loops below call this for many inputs from the same
// line.
RemoteConfigValues Read(const nlohmann::json& values, std::size_t expectedComplaints = 0) {
  std::vector<std::string> complaints;
  RemoteConfigValues config = ReadRemoteConfig(values, complaints);
  EXPECT_EQ(complaints.size(), expectedComplaints) << values.dump();
  return config;
}

TEST(RemoteConfigValuesTest, NothingFetchedGivesTheInAppDefaults) {
  const RemoteConfigValues config = Read(nlohmann::json::object());
  EXPECT_EQ(config.version, "1.2.0");
  EXPECT_FALSE(config.forceUpdate);
  EXPECT_EQ(config.maxLeaderboardPlayers, 50);
  EXPECT_EQ(config.defaultGameMode, 0);
  EXPECT_FALSE(config.isNews);
  EXPECT_FALSE(config.allowReview);
  EXPECT_FALSE(config.IsNewerThanBuild()) << "the defaults never prompt";
}

TEST(RemoteConfigValuesTest, ValuesOfTheRightKindAreTaken) {
  // NewsLine2 and NewsLine3 are absent here, and Read still expects no complaint: leaving out a
  // key is not an error.
  const RemoteConfigValues config = Read({{"Version", "1.2.1"}, {"ForceUpdate", true}, {"MaxLeaderboardPlayers", 100},
                                          {"DefaultGameMode", 1}, {"IsNews", true}, {"NewsShowOnce", true},
                                          {"NewsTitle", "T"}, {"NewsHeader", "H"}, {"NewsLine1", "1"},
                                          {"NewsLink", "https://news.test/"}, {"AllowReview", true}});
  EXPECT_EQ(config.version, "1.2.1");
  EXPECT_TRUE(config.forceUpdate);
  EXPECT_EQ(config.maxLeaderboardPlayers, 100);
  EXPECT_EQ(config.defaultGameMode, 1);
  EXPECT_TRUE(config.isNews && config.newsShowOnce && config.allowReview);
  EXPECT_EQ(config.newsTitle + config.newsHeader + config.newsLine1, "TH1");
  EXPECT_EQ(config.newsLink, "https://news.test/");
}

TEST(RemoteConfigValuesTest, AWrongKindOrAnOutOfRangeValueKeepsItsDefault) {
  // Each entry has one bad value. 501 is one above the upper limit, and the long title is one byte
  // over kMaxTextBytes. 4294967296 is 2 to the power of 32, which does not fit the 32-bit field
  // and must not wrap into an accepted number.
  const struct {
    nlohmann::json values;
  } cases[] = {
      {{{"ForceUpdate", "true"}}},
      {{{"Version", 121}}},
      {{{"MaxLeaderboardPlayers", 0}}},  // would empty every board
      {{{"MaxLeaderboardPlayers", -5}}},
      {{{"MaxLeaderboardPlayers", 501}}},
      {{{"MaxLeaderboardPlayers", 4294967296LL}}},
      {{{"MaxLeaderboardPlayers", 12.5}}},
      {{{"DefaultGameMode", 7}}},
      {{{"NewsLink", "javascript:alert(1)"}}},
      {{{"NewsTitle", std::string(RemoteConfigValues::kMaxTextBytes + 1, 'x')}}},
      {{{"AllowReview", 1}}},
  };
  // The fields are compared with a default-constructed set, so changing a default needs no change
  // in this loop.
  const RemoteConfigValues defaults;
  for (const auto& c : cases) {
    const RemoteConfigValues config = Read(c.values, 1);
    EXPECT_EQ(config.version, defaults.version) << c.values.dump();
    EXPECT_EQ(config.forceUpdate, defaults.forceUpdate) << c.values.dump();
    EXPECT_EQ(config.maxLeaderboardPlayers, defaults.maxLeaderboardPlayers) << c.values.dump();
    EXPECT_EQ(config.defaultGameMode, defaults.defaultGameMode) << c.values.dump();
    // Both defaults are empty, so the joined text is empty only if neither field was taken.
    EXPECT_EQ(config.newsLink + config.newsTitle, "") << c.values.dump();
    EXPECT_EQ(config.allowReview, defaults.allowReview) << c.values.dump();
  }
  EXPECT_EQ(Read({{"ForceUpdate", "yes"}, {"Version", "1.3.0"}}, 1).version, "1.3.0") << "one bad value spoils no other";
}

TEST(RemoteConfigValuesTest, OnlyAVersionGreaterAsTextPrompts) {
  // "1.3" wins at its third character, '3' against '2', although it is shorter. "1.10.0" loses at
  // the same place, '1' against '2', and "1" loses because it is a mere prefix of "1.2.0".
  const std::pair<const char*, bool> cases[] = {
      {"1.2.1", true}, {"1.3", true}, {"2.0.0", true}, {"1.2.0", false}, {"1.1.9", false}, {"1.10.0", false}, {"1", false}};
  for (const auto& [version, newer] : cases) {
    EXPECT_EQ(Read({{"Version", version}}).IsNewerThanBuild(), newer) << version;
  }
}

}  // namespace
}  // namespace quorrel
