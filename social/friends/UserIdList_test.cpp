/*
 * Tests the path of a user id from outside text to the stored friends list: folding and checking
 * one id, reading and extending a stored list, and reading a social network's answer. The list
 * tests go through the real preferences text, so they also fix its format.
 */
#include "social/friends/UserIdList.h"

#include <gtest/gtest.h>

#include "accounts/prefs/AppPrefs.h"
#include "engine/testing/Harness.h"
#include "social/friends/FriendsList.h"
#include "social/friends/SocialNetworkFriends.h"

namespace quorrel {
namespace {

TEST(UserIdList, IdsAreTrimmedFoldedAndCheckedAgainstTheChatCharset) {
  const struct {
    std::string typed;
    std::optional<std::string> id;
  } cases[] = {
      {"  amy_01 ", "amy_01"},
      {"Ben-2", "ben-2"},
      {"\tc3\n", "c3"},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"amy@other.server", std::nullopt},   // would address another chat server
      {"amy/resource", std::nullopt},       // would address one of amy's connections
      {"a b", std::nullopt},
      {"<b>x</b>", std::nullopt},
      {std::string(64, 'a'), std::string(64, 'a')},
      {std::string(65, 'a'), std::nullopt},
  };
  // The last two rows hold the length limit from both sides: 64 characters pass and 65 do not.
  for (const auto& c : cases) EXPECT_EQ(NormalisedUserId(c.typed), c.id) << '"' << c.typed << '"';
}

TEST(UserIdList, StoredListsKeepOnlyValidIdsOnceAndAnUnreadableValueReadsEmpty) {
  engine::Harness harness({.name = "ids"});
  engine::DeviceScope scope(harness.device());
  // Two of the five entries survive: the second "amy" is a repeat, "x@evil" has a character
  // outside the set, and 7 is not a text.
  AppPrefs::SetString(kFriendsKey, R"(["amy", "amy", "x@evil", 7, "Ben"])");
  EXPECT_EQ(LoadFriends(), (std::vector<std::string>{"amy", "ben"}));
  AppPrefs::SetString(kFriendsKey, "not json");
  EXPECT_TRUE(LoadFriends().empty());

  // Starting without a stored value lets the last check show exactly what AddFriend wrote.
  AppPrefs::DeleteKey(kFriendsKey);
  EXPECT_TRUE(AddFriend("amy"));
  EXPECT_FALSE(AddFriend("amy")) << "a friend already in the list is not added twice";
  EXPECT_FALSE(AddFriend("x/y"));
  EXPECT_EQ(AppPrefs::GetString(kFriendsKey, ""), R"(["amy"])");
}

TEST(UserIdList, SocialFriendsAreReadFromTheDataListAndBadEntriesSkipped) {
  const auto ids = ReadSocialFriendIds(nlohmann::json::parse(
      R"({"data": [{"id": "1001"}, {"id": 1002}, {"name": "no id"}, {"id": "x@y"}, "junk"]})"));
  ASSERT_TRUE(ids);
  EXPECT_EQ(*ids, (std::vector<std::string>{"1001", "1002"}));
  EXPECT_FALSE(ReadSocialFriendIds(nlohmann::json::parse(R"({"error": "expired"})")));
}

}  // namespace
}  // namespace quorrel
