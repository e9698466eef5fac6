/*
 * Drives each limit just past its edge and checks which error comes back, then checks a value far
 * too deep for recursion and the quoting of log text. The expected messages also pin the order of
 * the checks, since some inputs break more than one rule.
 */
#include "engine/core/JsonLimits.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/LogQuote.h"

namespace engine {
namespace {

constexpr JsonLimits kSmall{.maxBytes = 200, .maxDepth = 3, .maxValues = 8, .maxTextBytes = 5, .maxKeyBytes = 2};

TEST(JsonLimitsTest, TextsAreBoundedBeforeAnyValueIsBuiltAndValuesAfter) {
  struct Case {
    std::string text;
    const char* error;  // nullptr: accepted
  };
  // The 150 opening and 50 closing brackets make exactly 200 bytes, so the size passes and nesting
  // is reported before the parser can find the text unbalanced. Eight numbers and their array
  // count as nine values, one over the limit.
  const Case cases[] = {
      {R"({"a": [1, {}]})", nullptr},
      {R"([[[]]])", nullptr},
      {R"([[[[]]]])", "nested too deeply"},
      {R"([[[1]]])", "nested too deeply"},  // the 1 is a fourth level
      {R"(["[[[[", "\"[[[["])", nullptr},     // brackets in texts do not nest
      {std::string(100000, '[') + std::string(100000, ']'), "too large"},
      {std::string(150, '[') + std::string(50, ']'), "nested too deeply"},
      {R"([1, 2, 3, 4, 5, 6, 7, 8])", "too many values"},
      {R"(["abcdef"])", "a text is too long"},
      {R"({"abc": 1})", "a key is too long"},
      {R"({"a": )", "not valid JSON text"},
  };
  for (const auto& c : cases) {
    const auto parsed = ParseBoundedJson(c.text, kSmall);
    if (!c.error) {
      EXPECT_TRUE(parsed) << c.text << ": " << parsed.error().message;
    } else {
      ASSERT_FALSE(parsed) << c.text;
      EXPECT_EQ(parsed.error().message, c.error) << c.text;
    }
  }
}

TEST(JsonLimitsTest, ABuiltValueOfAnyDepthIsCheckedWithoutRecursion) {
  nlohmann::json deep = nlohmann::json::array();
  // Moving wraps the value without copying it, as a copy would recurse through all the levels.
  for (int i = 0; i < 200000; ++i) deep = nlohmann::json::array({std::move(deep)});
  const auto checked = CheckJsonBounds(deep, kReceivedJsonLimits);
  ASSERT_FALSE(checked);
  EXPECT_EQ(checked.error().message, "nested too deeply");
  // Five values, at most 3 deep: the object, "7", the array and its two texts.
  EXPECT_TRUE(CheckJsonBounds(nlohmann::json{{"I", "7"}, {"p", {"-2", "AS"}}}, kReceivedJsonLimits));
}

TEST(LogQuoteTest, QuotesAShortPrintablePrefix) {
  EXPECT_EQ(QuoteForLog("S12"), "S12");
  EXPECT_EQ(QuoteForLog("a\nb\\c\xFF"), "a\\x0Ab\\x5Cc\\xFF");
  EXPECT_EQ(QuoteForLog(std::string(100000, 'x')), std::string(kQuotedBytes, 'x') + "...");
}

}  // namespace
}  // namespace engine
