/*
 * Lays out text with a made-up measure of fixed widths, so every break and position follows from
 * counting characters and no font is needed. The first test compares only the text of the lines;
 * the second also checks pieces, positions and widths.
 */
#include "engine/render/TextLayout.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Ten pixels a character, fifteen in bold.
int Measure(std::string_view text, bool bold) { return static_cast<int>(text.size()) * (bold ? 15 : 10); }

std::vector<std::string> LineTexts(const std::vector<TextLine>& lines) {
  std::vector<std::string> texts;
  for (const auto& line : lines) {
    std::string text;
    for (const auto& piece : line.pieces) text += piece.text;
    texts.push_back(text);
  }
  return texts;
}

TEST(TextLayoutTest, BreaksAtNewlinesAndBetweenWordsThatWouldOverflow) {
  struct Case {
    const char* text;
    int wrapWidth;
    std::vector<std::string> lines;
  };
  // "one two" is 70 wide: a limit of 70 still holds it, as a line may fill the width exactly,
  // while 69 breaks it.
  const Case cases[] = {
      {"one two three", 0, {"one two three"}},
      {"one two three", 75, {"one two", "three"}},
      {"one two three", 70, {"one two", "three"}},
      {"one two three", 69, {"one", "two", "three"}},
      {"a\nb\n\nc", 0, {"a", "b", "", "c"}},
      {"enormousword ok", 50, {"enormousword", "ok"}},
      {"  indented", 0, {"  indented"}},
      {"", 0, {""}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LineTexts(LayoutLines({{c.text, {}, false}}, Measure, c.wrapWidth)), c.lines)
        << c.text << " in " << c.wrapWidth;
  }
}

TEST(TextLayoutTest, RunsKeepTheirOwnWidthsAndPlaces) {
  const std::vector<TextRun> runs{{"ab ", {}, false}, {"cd", {}, true}, {" ef gh", {}, false}};
  // The first line takes 30 for "ab " and 30 for the bold "cd". With " ef" it would reach 90, over
  // the limit of 80, so "ef" starts the second line.
  const auto lines = LayoutLines(runs, Measure, 80);
  ASSERT_EQ(LineTexts(lines), (std::vector<std::string>{"ab cd", "ef gh"}));
  ASSERT_EQ(lines[0].pieces.size(), 2u);
  EXPECT_EQ(lines[0].pieces[1].run, 1u);
  // The piece starts after "ab ", whose blank keeps its 10 pixels because more text follows it.
  EXPECT_EQ(lines[0].pieces[1].x, 30);
  EXPECT_EQ(lines[0].width, 60) << "the trailing blank takes no room";
  EXPECT_EQ(lines[1].width, 50);
}

}  // namespace
}  // namespace engine
