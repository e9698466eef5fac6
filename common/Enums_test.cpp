/*
 * Pins the number and name of each shared enumeration's values against lists written out by hand,
 * so reordering, renaming or adding a value in the header fails here. One template helper converts
 * number to value, value to name and name back to value, then probes just outside the range. A
 * second test covers names and values that match nothing.
 */
#include "common/Enums.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorrel {
namespace {

// Stored numbers must keep meaning the same value, so each enumeration is checked against its
// names listed by number, and one past either end is rejected.
template <NamedEnum E>
void ExpectNamesByNumber(const std::vector<std::string_view>& expected) {
  for (std::size_t number = 0; number < expected.size(); ++number) {
    const auto value = EnumFromInt<E>(static_cast<std::int64_t>(number));
    // ASSERT leaves the helper here, so the empty optional is not dereferenced below; the caller
    // still goes on to its next enumeration.
    ASSERT_TRUE(value.has_value()) << expected[number];
    EXPECT_EQ(ToString(*value), expected[number]);
    // Closes the round trip. A duplicated name would fail here, because ParseEnum returns the
    // first match.
    EXPECT_EQ(ParseEnum<E>(expected[number]), value);
  }
  EXPECT_FALSE(EnumFromInt<E>(-1).has_value());
  // Also catches a value appended to the enumeration's names but not to the list in this test.
  EXPECT_FALSE(EnumFromInt<E>(static_cast<std::int64_t>(expected.size())).has_value());
  // 2^32 cut to 32 bits is 0, the first value, so the range check has to happen on the 64-bit
  // number before the cast.
  EXPECT_FALSE(EnumFromInt<E>(std::int64_t{1} << 32).has_value()) << "no wrap to a 32-bit value";
}

// A new value belongs at the end of its list here as well as in the header; inserting one earlier
// would shift the numbers after it.
TEST(EnumsTest, EveryValueHasItsNumberAndName) {
  ExpectNamesByNumber<GameMode>({"Default", "Custom", "LAN"});
  ExpectNamesByNumber<ModeType>({"AllType", "GameTypeOnly"});
  ExpectNamesByNumber<PopupType>({"Popup", "PopupTitleOnly", "PopupDescriptionOnly", "PopupTitleAndPhrase",
                                  "PopupWithOneButton", "PopupMiniGame", "PopupSameUserConflict",
                                  "PopupDifferentUserConflict", "PopupGameUpdate", "PopupForceGameUpdate",
                                  "PopupNews"});
  ExpectNamesByNumber<Suit>({"Spade", "Club", "Diamond", "Heart"});
  ExpectNamesByNumber<CardColor>({"Black", "Red"});
  ExpectNamesByNumber<CurrencyType>({"None", "Cash", "Coins", "Rupees"});
  ExpectNamesByNumber<ItemCategory>({"None", "CashMultiplier", "XPMultiplier", "ScratchCard", "Case"});
  ExpectNamesByNumber<RarityType>({"Common", "Classified", "Rare", "Legendary", "Special"});
  ExpectNamesByNumber<EventGameType>({"SinglePlayer", "MultiplayerCustom", "Live"});
  ExpectNamesByNumber<EventGameStatus>({"Started", "Won", "Lose"});
  ExpectNamesByNumber<ResponseType>({"Success", "Canceled", "Failed", "NewUser"});
  ExpectNamesByNumber<LeaderboardType>({"Daily", "Weekly", "DailySingle", "WeeklySingle", "DailyPrivate",
                                        "WeeklyPrivate", "Vip", "VipSingle", "VipPrivate"});
  ExpectNamesByNumber<ThemeType>({"Default", "Dark", "PitchBlack", "Golden", "Rose"});
}

TEST(EnumsTest, UnknownNamesAndValuesGiveNothing) {
  EXPECT_FALSE(ParseEnum<CurrencyType>("coins").has_value()) << "names are case-sensitive";
  EXPECT_FALSE(ParseEnum<CurrencyType>("").has_value());
  // The trailing space is not trimmed, so the name does not match.
  EXPECT_FALSE(ParseEnum<CurrencyType>("Coins ").has_value());
  // ThemeType has five names, so 42 gives an empty view instead of reading past the array.
  EXPECT_EQ(ToString(static_cast<ThemeType>(42)), "");
  static_assert(ToString(PopupType::PopupNews) == "PopupNews", "usable at compile time");
}

}  // namespace
}  // namespace quorrel
