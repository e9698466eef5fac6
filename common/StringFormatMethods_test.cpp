/*
 * Checks the shared text helpers with tables of inputs and expected texts, one or two tests per
 * helper. The tables sit on the edges: the largest and smallest 64-bit numbers, the step from
 * minutes to hours, names just inside or outside the length limits, and bytes that are not UTF-8.
 * A failed row prints its input, so it can be found without a debugger.
 */
#include "common/StringFormatMethods.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

namespace quorrel {
namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

TEST(StringFormatMethodsTest, CommaFormattedGroupsDigitsInThrees) {
  const std::pair<std::int64_t, std::string> cases[] = {
      {0, "0"},
      {-5, "0"},
      {kMin, "0"},
      {7, "7"},
      {999, "999"},
      {1000, "1,000"},
      {12345, "12,345"},
      {1234567, "1,234,567"},
      {kMax, "9,223,372,036,854,775,807"},
  };
  for (const auto& [number, expected] : cases)
    EXPECT_EQ(StringFormatMethods::CommaFormatted(number), expected) << number;
}

TEST(StringFormatMethodsTest, SecondsAreShownAsMinutesOrHours) {
  // The largest count leaves 1807 seconds after its whole hours, hence 30:07 at the end.
  const std::pair<std::int64_t, std::string> cases[] = {
      {0, "00:00"},          {5, "00:05"},       {65, "01:05"},       {3599, "59:59"},
      {3600, "01:00:00"},    {3725, "01:02:05"}, {86399, "23:59:59"}, {90000, "25:00:00"},
      {360000, "100:00:00"}, {kMax, "2562047788015215:30:07"}, {-1, "00:00"}, {kMin, "00:00"},
  };
  for (const auto& [seconds, expected] : cases) {
    EXPECT_EQ(StringFormatMethods::GetFormattedStringOfGivenSeconds(seconds), expected) << seconds;
  }
}

TEST(StringFormatMethodsTest, TimeTextsAreReadFromTheRight) {
  // Parts are not held below 60: "0:75" is 75 seconds, and "100:00:00" is 100 * 3600 = 360000.
  const std::pair<std::string, std::int64_t> cases[] = {
      {"45", 45},   {"2:30", 150}, {"1:02:05", 3725}, {" 1 : 02 :05 ", 3725},
      {"0:0:0", 0}, {"90", 90},    {"0:75", 75},      {"100:00:00", 360000},
  };
  // No readable text can give -7, so a wrong fall back to the default shows up at once.
  for (const auto& [text, expected] : cases)
    EXPECT_EQ(StringFormatMethods::GetTimeFromString(text, -7), expected) << text;
}

TEST(StringFormatMethodsTest, UnreadableTimeTextsGiveTheDefault) {
  // The last text is one hour more than fits: the largest 64-bit number divided by 3600 is
  // 2562047788015215.
  for (const std::string text : {"", " ", "1:2:3:4", "a", "1:x", "1:", ":5", "1::2", "-5", "+5", "1.5", "5s",
                                 "99999999999999999999", "2562047788015216:00:00"}) {
    EXPECT_EQ(StringFormatMethods::GetTimeFromString(text, 42), 42) << '"' << text << '"';
  }
}

TEST(StringFormatMethodsTest, ShortNamesFitTheLength) {
  struct Case {
    std::string name;
    int maxLength;
    std::string expected;
  };
  // At a limit of 12 a word, or pair of words, is taken from 7 to 12 characters. "Maximilianus"
  // has exactly 12 and stays whole; "Ann Bo" has 6, so that name is cut after 10 characters
  // instead.
  const Case cases[] = {
      {"", 12, ""},
      {"Bob", 12, "Bob"},
      {"Twelve Chars", 12, "Twelve Chars"},
      {"Alexandrina Smith", 12, "Alexandrina"},      // first word, 11 > 6
      {"Ann Mary Jo-Smithers", 12, "Ann Mary"},      // first word too short, two words 8 > 6
      {"Ann   Mary   Jo-Smithers", 12, "Ann Mary"},  // repeated blanks make no empty words
      {"Ann Bo Cyd Dee", 12, "Ann Bo Cyd.."},        // two words 6 not above 6: cut
      {"Maximilianus Augustus", 12, "Maximilianus"},
      {"Constantinople Rex", 12, "Constantin.."},                        // first word too long
      {"Ab Constantinople", 12, "Ab Constan.."},                         // two words too long
      {"\xC3\x89milie Fran\xC3\xA7oise", 12, "\xC3\x89milie Fra.."},     // Émilie Françoise: 16 characters
      {"\xC3\x89milie Fran\xC3\xA7", 12, "\xC3\x89milie Fran\xC3\xA7"},  // 12 characters, 14 bytes
  };
  for (const auto& c : cases)
    EXPECT_EQ(StringFormatMethods::GetShortString(c.name, c.maxLength), c.expected) << c.name;
}

TEST(StringFormatMethodsTest, ShortNamesNeverCutACharacter) {
  // Ten two-byte characters and a three-byte one at the cut: the cut falls after whole characters.
  const std::string tenEs =
      "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9";
  // The name has 13 characters and no blank, so no word fits and the cut after ten characters
  // applies, here at byte 20.
  EXPECT_EQ(StringFormatMethods::GetShortString(tenEs + "\xE2\x99\xA0\xE2\x99\xA0\xE2\x99\xA0", 12),
            tenEs + "..");
  // The four-byte character is the tenth and must survive whole. The literal is split after it
  // because a hex escape would otherwise swallow the letters "abcdef" as further digits.
  EXPECT_EQ(StringFormatMethods::GetShortString("123456789\xF0\x9F\x82\xA1"
                                                "abcdef",
                                                12),
            "123456789\xF0\x9F\x82\xA1..");
  // Bytes that are not UTF-8 count one character each and are kept as they are.
  EXPECT_EQ(StringFormatMethods::GetShortString("\xFF\xFE\xC3"
                                                "abcdefghijklm",
                                                12),
            "\xFF\xFE\xC3"
            "abcdefg..");
}

TEST(StringFormatMethodsTest, ListElementsBecomeTheirText) {
  // 18446744073709551615 is beyond the signed 64-bit range and must still come out digit for
  // digit. The string "12" loses its quotes, while strings inside the nested object keep theirs.
  const auto list = nlohmann::json::parse(
      R"(["12", "a b", 7, -3, 18446744073709551615, 1.5, true, false, null, [1], {"k": "v"}])");
  const std::vector<std::string> expected = {"12",   "a b",   "7",    "-3",  "18446744073709551615", "1.5",
                                             "true", "false", "null", "[1]", R"({"k":"v"})"};
  EXPECT_EQ(StringFormatMethods::GetStringListFromPrimitive(list), expected);
  // An object, even an empty one, and a bare string are not arrays, so neither yields entries.
  EXPECT_TRUE(StringFormatMethods::GetStringListFromPrimitive(nlohmann::json::object()).empty());
  EXPECT_TRUE(StringFormatMethods::GetStringListFromPrimitive(nlohmann::json("12")).empty());
}

}  // namespace
}  // namespace quorrel
