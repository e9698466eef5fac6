/*
 * Checks the serialised text in both directions: exact output for known tables, exhaustive round
 * trips over the characters that make up separators, and the reading of irregular text. The log is
 * part of what is tested, since a problem in an entry shows up there and not as an error.
 * Comparing whole tables also compares the type held under each key, so 1 and true would not pass
 * for each other.
 */
#include "accounts/prefs/PrefsText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Log.h"

namespace quorrel {
namespace {

class PrefsTextTest : public ::testing::Test {
 protected:
  // The framework builds a new fixture for each test, so an empty log speaks for that test alone.
  engine::Log log{"prefs"};
  void SetUp() override { log.SetEcho(false); }
};

TEST_F(PrefsTextTest, SerialisesEntriesWithTheirTypeCodes) {
  EXPECT_EQ(Serialize({{"Coins", 100}, {"UserId", std::string("a::b")}}, log), "Coins :: 100 :: 2 ;; UserId :: a\\::b :: 0");
  // The table is a sorted map, so entries come out by key and not in the order listed. The float
  // and the double both print as 0.1, and only the type code tells them apart.
  EXPECT_EQ(Serialize({{"On", true}, {"Off", false}, {"F", 0.1f}, {"D", 0.1}, {"S", std::string()}}, log),
            "D :: 0.1 :: 4 ;; F :: 0.1 :: 3 ;; Off :: False :: 1 ;; On :: True :: 1 ;; S ::  :: 0");
  EXPECT_EQ(Serialize({}, log), "");
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(PrefsTextTest, AKeyWithNoValueIsWrittenAsAnUnknownTypeAndReadBackSo) {
  const std::string text = Serialize({{"Lost", std::monostate{}}}, log);
  EXPECT_EQ(text, "Lost ::  :: 5");
  EXPECT_TRUE(log.Contains("Unknown Type:  :None"));
  const PrefsTable back = Deserialize(text, log);
  ASSERT_EQ(back.count("Lost"), 1u);
  EXPECT_TRUE(std::holds_alternative<std::monostate>(back.at("Lost")));
  EXPECT_TRUE(log.Contains("Unsupported type: 5"));
}

// Every key and value up to four characters long over the characters that make separators and
// escapes survives a round trip, next to a neighbouring entry on either side.
TEST_F(PrefsTextTest, EveryTextOfSeparatorCharactersRoundTrips) {
  const std::string alphabet = ": ;\\a";
  std::vector<std::string> texts{""};
  // Each round appends every character to the texts of the previous length, which lie from begin
  // up to end. The end is fixed before the list grows. With five characters this gives 1 + 5 + 25
  // + 125 + 625 = 781 texts.
  for (std::size_t begin = 0, length = 1; length <= 4; ++length) {
    const std::size_t end = texts.size();
    for (std::size_t i = begin; i < end; ++i) {
      for (const char c : alphabet) texts.push_back(texts[i] + c);
    }
    begin = end;
  }
  for (const auto& text : texts) {
    ASSERT_EQ(DeEscapeNonSeperators(EscapeNonSeperators(text)), text);
    // The leading digit keeps the tested key between its neighbours in the map and distinct from
    // them. The last value is a single space, which sits directly against the spaces of the
    // separators.
    const PrefsTable table{{"0", 1}, {"1" + text, text}, {"2", std::string(" ")}};
    ASSERT_EQ(Deserialize(Serialize(table, log), log), table) << "[" << text << "]";
  }
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(PrefsTextTest, ReadsWhatOtherWritersMayLeave) {
  struct Case {
    const char* text;
    PrefsTable expected;
    const char* logged;
  };
  // A null in the last column means that nothing may be logged. An entry with too few fields ends
  // the reading silently, so B is lost, while an unknown type code costs only its own entry and B
  // is still read.
  const Case cases[] = {
      {"", {}, nullptr},
      {"A :: 1 :: 2 ;; broken ;; B :: 2 :: 2", {{"A", 1}}, nullptr},
      {"A :: 1 :: 2 ;;  ;; B :: 2 :: 2", {{"A", 1}}, nullptr},
      {"A :: 1 :: 2 :: extra", {{"A", 1}}, "PlayerPrefs::Deserialize() parameterContent has 4 elements"},
      {"A :: 1 :: 9 ;; B :: 2 :: 2", {{"A", std::monostate{}}, {"B", 2}}, "Unsupported type: 9"},
      {"A :: 1 :: x", {{"A", std::monostate{}}}, "Unsupported type: x"},
      {"A :: lots :: 2", {{"A", std::monostate{}}}, "Unreadable value under A: lots"},
      {"A :: 99999999999 :: 2", {{"A", std::monostate{}}}, "Unreadable value under A"},
      {"A :: maybe :: 1", {{"A", std::monostate{}}}, "Unreadable value under A"},
      {"A :: true :: 1 ;; B :: 1E+20 :: 3 ;; C :: -Infinity :: 4 ;; D :: +7 :: 2",
       {{"A", true}, {"B", 1e20f}, {"C", -std::numeric_limits<double>::infinity()}, {"D", 7}}, nullptr},
      {"A :: 1 :: 2 ;; A :: 2 :: 2", {{"A", 2}}, nullptr},
  };
  for (const auto& c : cases) {
    // A separate log for each case keeps a message from an earlier case from satisfying this one.
    engine::Log caseLog{"prefs"};
    caseLog.SetEcho(false);
    EXPECT_EQ(Deserialize(c.text, caseLog), c.expected) << c.text;
    if (c.logged) {
      EXPECT_TRUE(caseLog.Contains(c.logged)) << c.text;
    } else {
      EXPECT_TRUE(caseLog.Lines().empty()) << c.text;
    }
  }
}

TEST_F(PrefsTextTest, FloatTextsReadBackExactly) {
  // These include the largest float, the smallest positive one, and 16777217, which a float cannot
  // hold and rounds to 16777216.
  for (const float number : {0.1f, -0.0f, 1.0f / 3.0f, 3.4028235e38f, 1.0e-45f, 16777217.0f}) {
    const PrefsTable table{{"F", number}, {"D", static_cast<double>(number) / 3.0}};
    EXPECT_EQ(Deserialize(Serialize(table, log), log), table) << number;
  }
  // NaN is not equal to itself, so comparing tables would fail even after a correct round trip.
  const PrefsTable special = Deserialize(Serialize({{"N", std::numeric_limits<float>::quiet_NaN()}}, log), log);
  EXPECT_TRUE(std::isnan(std::get<float>(special.at("N"))));
}

}  // namespace
}  // namespace quorrel
