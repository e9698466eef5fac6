/*
 * Checks the two map forms of a profile and the experience arithmetic behind its level. The map
 * tests start from one valid full map and remove or replace a member at a time, so a refusal can
 * be traced to that member. The experience tests compare complete gain records from a table and
 * then try the extremes.
 */
#include "accounts/profile/ProfileInfo.h"

#include <gtest/gtest.h>

#include "accounts/profile/Experience.h"

namespace quorrel {
namespace {

UserData FullMap() {
  // The experience is one below level 3's target of 3000, so the map is valid but close to the
  // limit.
  return UserData{{"N", "Mara"}, {"E", "mara@example.org"}, {"L", "3"},  {"X", "2999"},
                  {"A", {{"I", "4"}, {"T", "-1"}}},        {"F", "77"}, {"f", "2"}};
}

TEST(ProfileInfoTest, MapsRoundTripWithTheirKeys) {
  const auto profile = ProfileInfo::FromDictionary(FullMap());
  ASSERT_TRUE(profile) << profile.error().message;
  EXPECT_EQ(profile.value().avatar, (ProfileAvatar{.id = 4, .isEarnable = true}));
  // The comparison is by JSON value, where "3" and 3 differ, so it also checks that numbers are
  // written as texts.
  EXPECT_EQ(profile.value().ToDictionary(), FullMap());

  const UserData shortMap = profile.value().ToShortDictionary();
  EXPECT_EQ(shortMap, (UserData{{"N", "Mara"}, {"A", {{"I", "4"}, {"T", "-1"}}}, {"F", "77"}, {"f", "2"}}));
  const auto seen = ProfileInfo::FromShortDictionary(shortMap);
  ASSERT_TRUE(seen);
  EXPECT_EQ(seen.value().level, 0);
  EXPECT_EQ(seen.value().exp, 0);
  EXPECT_EQ(seen.value().email, "");
  EXPECT_EQ(seen.value().avatarFrame, 2);

  UserData noFrame = FullMap();
  noFrame.erase("f");
  EXPECT_EQ(ProfileInfo::FromDictionary(noFrame).value().avatarFrame, 0);

  UserData coinAvatar = FullMap();
  // Type 2 picks the coin list, so the avatar is not earnable. Id 0 equals the default and needs
  // no mention in the expected value.
  coinAvatar["A"] = {{"I", "0"}, {"T", "2"}};
  EXPECT_EQ(ProfileInfo::FromDictionary(coinAvatar).value().avatar, (ProfileAvatar{.currency = CurrencyType::Coins}));
}

TEST(ProfileInfoTest, MissingOrBadValuesAreRefused) {
  struct Case {
    const char* key;
    UserData value;  // null: the key is left out
  };
  // Besides absent keys, the rows cover wrong types (5 as a name), values just outside their range
  // (experience 3001 at level 3, avatar id -2, avatar type 4), a number too large for 32 bits and
  // an avatar without its type.
  const Case cases[] = {
      {"N", nullptr},      {"E", nullptr},      {"L", nullptr},       {"X", nullptr},          {"F", nullptr},
      {"A", nullptr},      {"N", 5},            {"L", "0"},           {"L", "-3"},             {"L", "two"},
      {"L", "3.5"},        {"X", "-1"},         {"X", "3001"},        {"L", "99999999999"},    {"f", "-1"},
      {"f", "x"},          {"A", "4"},          {"A", {{"I", "4"}}},  {"A", {{"I", "-2"}, {"T", "0"}}},
      {"A", {{"I", "1"}, {"T", "4"}}},
  };
  for (const Case& c : cases) {
    UserData map = FullMap();
    if (c.value.is_null()) {
      map.erase(c.key);
    } else {
      map[c.key] = c.value;
    }
    EXPECT_FALSE(ProfileInfo::FromDictionary(map)) << c.key << " = " << c.value.dump();
  }
  EXPECT_FALSE(ProfileInfo::FromDictionary(UserData::array()));
  EXPECT_FALSE(ProfileInfo::FromShortDictionary(UserData{{"N", "x"}, {"F", ""}}));
}

TEST(ExperienceTest, TheLevelRisesOnlyPastTheTarget) {
  struct Case {
    std::int32_t level, exp, points;
    ExperienceGain gain;
  };
  // A gain lists the level, experience and points put in, then the new level, the new experience
  // and the levels gained. In the row {2, 1500, 600} the sum 2100 passes the target of 2000,
  // leaving 100 at level 3. Negative points are recorded as 0.
  const Case cases[] = {
      {1, 0, 1000, {1, 0, 1000, 1, 1000, 0}},     // exactly the target stays
      {1, 0, 1001, {1, 0, 1001, 2, 1, 1}},       // one past levels up
      {1, 999, 1, {1, 999, 1, 1, 1000, 0}},
      {1, 0, 3500, {1, 0, 3500, 3, 500, 2}},      // 1000 then 2000 used up
      {1, 0, 6000, {1, 0, 6000, 3, 3000, 2}},     // lands on level 3's target and stays
      {2, 1500, 600, {2, 1500, 600, 3, 100, 1}},
      {4, 10, -50, {4, 10, 0, 4, 10, 0}},         // nothing is taken away
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AddExperience(c.level, c.exp, c.points), c.gain) << c.level << "/" << c.exp << " + " << c.points;
  }
  // At the highest level the experience stops at the target, and adding the largest 32-bit number
  // must not overflow.
  const ExperienceGain top = AddExperience(kMaxLevel, GetTargetExp(kMaxLevel), INT32_MAX);
  EXPECT_EQ(top.level, kMaxLevel);
  EXPECT_EQ(top.exp, GetTargetExp(kMaxLevel));
  // The targets of levels 1 to L add up to 1000 * L(L+1)/2, which passes INT32_MAX at L = 2072.
  const ExperienceGain huge = AddExperience(1, 0, INT32_MAX);
  // Levels 1 to 2071 use up 2,145,556,000 points. The 1,927,647 left over stay below level 2072's
  // target of 2,072,000.
  EXPECT_EQ(huge.level, 2072);
  EXPECT_LE(huge.exp, GetTargetExp(huge.level));
  EXPECT_EQ(GetTargetExp(7), 7000);
  EXPECT_FLOAT_EQ(GetExpFill(500, 2), 0.25f);
}

}  // namespace
}  // namespace quorrel
