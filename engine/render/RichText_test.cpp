/*
 * Compares whole run lists, so text, colour, weight and the places where runs split are checked
 * together. A table covers labels that start white and not bold, and a second test covers a label
 * that is bold from the start.
 */
#include "engine/render/RichText.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};

TEST(RichTextTest, TagsSetColourAndWeightOnlyWhenRichTextIsOn) {
  struct Case {
    const char* text;
    bool rich;
    std::vector<TextRun> runs;
  };
  // In the nested case the first </color> goes back to red, not to white, which is why "r" is a
  // red run of its own. A tag kept as text has the style of the text around it, so each malformed
  // case expects a single run.
  const Case cases[] = {
      {"plain", true, {{"plain", kWhite, false}}},
      {"<color=#FF0000>R</color>", false, {{"<color=#FF0000>R</color>", kWhite, false}}},
      {"a<color=#FF0000>R<color=#0000ff>B</color>r</color>a",
       true,
       {{"a", kWhite, false}, {"R", kRed, false}, {"B", kBlue, false}, {"r", kRed, false}, {"a", kWhite, false}}},
      {"<color=#FF000080>half</color>", true, {{"half", {1, 0, 0, 128.0f / 255.0f}, false}}},
      {"x <b>bold</b> y", true, {{"x ", kWhite, false}, {"bold", kWhite, true}, {" y", kWhite, false}}},
      {"a\n<size=30><color=#FF0000>R</color></size>", true, {{"a\n", kWhite, false}, {"R", kRed, false}}},
      // Malformed and unmatched tags stay in the text.
      {"<color=red>x</color>", true, {{"<color=red>x</color>", kWhite, false}}},
      {"<color=#12345>x", true, {{"<color=#12345>x", kWhite, false}}},
      {"</b>x</color> <i>", true, {{"</b>x</color> <i>", kWhite, false}}},
      {"a < b <b", true, {{"a < b <b", kWhite, false}}},
      {"<size=>x</size> <size=0>y", true, {{"<size=>x</size> <size=0>y", kWhite, false}}},
      {"", true, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseRichText(c.text, kWhite, false, c.rich), c.runs) << c.text;
  }
}

TEST(RichTextTest, ALabelInBoldStaysBoldAfterClosingTags) {
  const auto runs = ParseRichText("a<b>b</b>c", kWhite, true, true);
  // All three letters are bold, so they join into one run; losing the base weight at </b> would
  // split off the "c".
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_TRUE(runs[0].bold);
  EXPECT_EQ(runs[0].text, "abc");
}

}  // namespace
}  // namespace engine
