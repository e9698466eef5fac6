/*
 * Checks the made-up profiles by drawing many of them and sorting their avatars by catalogue list,
 * then checks that the bot seats of an online match survive being written and read as a seat list.
 */
#include "multiplayer/seats/MadeUpProfiles.h"

#include <gtest/gtest.h>

#include <map>

#include "collections/catalogues/CollectionCatalogues.h"
#include "engine/testing/Harness.h"
#include "multiplayer/sync/SeatList.h"

namespace quorrel {
namespace {

class MadeUpProfilesTest : public ::testing::Test {
 protected:
  const AvatarLists& Avatars() { return DeviceCatalogues().value().avatars; }

  // Earnable is tested before the currency, so an earnable avatar counts as "earn" whatever its
  // currency says. An unknown currency gives no list and lands in "other", where the id is not
  // checked.
  std::pair<const std::vector<ProfileAvatarInfo>*, std::string> ListOf(const ProfileAvatar& avatar) {
    if (avatar.isEarnable) return {&Avatars().earnAvatars, "earn"};
    if (avatar.currency == CurrencyType::Cash) return {&Avatars().cashAvatars, "cash"};
    if (avatar.currency == CurrencyType::Coins) return {&Avatars().coinAvatars, "coin"};
    if (avatar.currency == CurrencyType::None) return {&Avatars().freeAvatars, "free"};
    return {nullptr, "other"};
  }

  // How many avatars of each list the draws gave, checking each names an avatar of its list.
  std::map<std::string, int> CountLists(const std::vector<ProfileAvatar>& drawn) {
    std::map<std::string, int> counts;
    for (const ProfileAvatar& avatar : drawn) {
      const auto [list, name] = ListOf(avatar);
      if (list) {
        EXPECT_TRUE(avatar.id >= 0 && avatar.id < static_cast<int>(list->size())) << name << " " << avatar.id;
      }
      ++counts[name];
    }
    return counts;
  }

  // Declared before scope, which needs its device: members are built in this order and destroyed
  // in reverse.
  engine::Harness harness;
  engine::DeviceScope scope{harness.device()};
};

TEST_F(MadeUpProfilesTest, GuestsTakeFreeCashOrCoinAvatarsAndBotsFreeOnes) {
  ASSERT_TRUE(DeviceCatalogues().ok());
  std::vector<ProfileAvatar> guests, bots;
  for (int i = 0; i < 2000; ++i) {
    const ProfileInfo guest = CreateGuestProfile();
    // Skips the five letters of "Guest", so "Guest1234" gives 1234.
    const int number = std::stoi(guest.name.substr(5));
    ASSERT_EQ(guest.name.substr(0, 5), "Guest");
    ASSERT_TRUE(number >= 1111 && number <= 9998) << guest.name;
    guests.push_back(guest.avatar);
    const ProfileInfo bot = CreateBotProfile();
    ASSERT_EQ(bot.name.substr(0, 3), "Bot");
    // Three letters and exactly two digits, as in "Bot42".
    ASSERT_EQ(bot.name.size(), 5u) << bot.name;
    bots.push_back(bot.avatar);
    EXPECT_EQ(bot.level, 1);
    EXPECT_EQ(bot.avatarFrame, 0);
  }
  auto counts = CountLists(guests);
  EXPECT_EQ(counts["earn"] + counts["other"], 0);
  // v > 0.5 free, 0.1 < v <= 0.5 cash, else coin: about 1000, 800 and 200 of 2000.
  EXPECT_NEAR(counts["free"], 1000, 120);
  // For 2000 draws at a chance of 0.4 the standard deviation is about 22, so 120 allows more than
  // five of them; the coin count has about 13 against 70.
  EXPECT_NEAR(counts["cash"], 800, 120);
  EXPECT_NEAR(counts["coin"], 200, 70);
  EXPECT_EQ(CountLists(bots)["free"], 2000);
}

TEST_F(MadeUpProfilesTest, BotSeatsOfAnOnlineMatchCarryAReadableAvatar) {
  std::vector<OnlinePlayerData> bots;
  // Starting from an empty list, this has to make all four seats.
  MakeOrRenumberBotSeats(bots);
  ASSERT_EQ(bots.size(), 4u);
  for (const OnlinePlayerData& bot : bots) {
    const auto profile = ProfileInfo::FromShortDictionary(bot.profile);
    ASSERT_TRUE(profile.ok()) << bot.profile.dump() << ": " << profile.error().message;
    EXPECT_FALSE(profile.value().avatar.isEarnable);
    // Bot seats online carry guest names, not the "Bot" names of a match against the computer.
    EXPECT_EQ(profile.value().name.substr(0, 5), "Guest");
  }
  // Published and read back on another device, the avatar is the same.
  const auto read = ReadSeatList(WriteSeatList(bots, ""));
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(read.value().seats[2].profile["A"], bots[2].profile["A"]);
}

}  // namespace
}  // namespace quorrel
