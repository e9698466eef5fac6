/*
 * Checks the word filter at three levels: the shipped list against real names, the folding by
 * itself, and the parser on small lists written in the test. The first test depends on the list's
 * content as well as on the code, so an edit to the list can fail it.
 */
#include "platform/filter/TextFilter.h"

#include <gtest/gtest.h>

#include "engine/core/Resources.h"

namespace platform::filter {
namespace {

TEST(TextFilterTest, TheShippedListCatchesDisguisedWordsAndLetsOrdinaryNamesPass) {
  auto filter = TextFilter::Load(engine::Resources(engine::Resources::DefaultAssetDir()));
  ASSERT_TRUE(filter) << filter.error().message;
  struct Case {
    const char* name;
    bool rejected;
  };
  // Names such as "Assassin" and "Scunthorpe United" hold an offensive word inside a longer one,
  // and guard against list entries with stars that reach too far.
  const Case cases[] = {
      {"Sunflower Meadow Club", false},
      {"Assassin", false},
      {"Scunthorpe United", false},
      {"Classic Cassie", false},
      {"Hello!", false},
      {"Peacock", false},
      {"Müller", false},
      {"Ξένια", false},
      {"Guest123", false},
      {"Shit", true},
      {"BIG SHIT", true},
      {"5h1t", true},
      {"sh!t", true},
      {"$hit head", true},
      {"Shiiiiit", true},
      {"s h i t", true},
      {"s.h.i.t", true},
      {"sh\u200Bit", true},               // an invisible space inside
      {"\u0455\u04BBit", true},           // Cyrillic look-alikes
      {"Motherfucker99", true},
      {"ass", true},
      {"@ss", true},
      {"Putain de chat", true},          // French
      {"PENDEJO", true},                 // Spanish
      {"Coño", true},                    // accents folded
      {"Scheiße", true},                 // German sharp s
      {"ARSCHL0CH", true},
  };
  for (const Case& c : cases) EXPECT_EQ(filter.value().ContainsBadWord(c.name), c.rejected) << c.name;
}

TEST(TextFilterTest, FoldingMakesPlainLettersAndBlanks) {
  // The hyphen becomes a blank, 9 becomes "g" and the exclamation mark "i"; in the second reading
  // that mark is a blank.
  EXPECT_EQ(TextFilter::Fold("ÀÉÎÕÜ-Ç 9!", true), "aeiou c gi");
  EXPECT_EQ(TextFilter::Fold("ÀÉÎÕÜ-Ç 9!", false), "aeiou c g ");
  EXPECT_EQ(TextFilter::Fold("Lily", true), "iiiy");  // "l" is folded like its look-alike "1"
  EXPECT_EQ(TextFilter::Fold("\xFF\xC3", true), "  ");  // broken UTF-8 reads as blanks
}

TEST(TextFilterTest, AListWithoutUsableWordsIsRefused) {
  EXPECT_FALSE(TextFilter::Parse("# only a comment\n[en]\n"));
  // The star is taken off the third line and nothing is left. The section header counts as a line,
  // so the error says 3.
  const auto oneLetter = TextFilter::Parse("[en]\nbad\n*\n");
  ASSERT_FALSE(oneLetter);
  EXPECT_NE(oneLetter.error().message.find("line 3"), std::string::npos);
  // The carriage return must go before the star is looked for; otherwise "bad*" would be read as
  // the whole word "bad" and miss "Badly".
  const auto crlf = TextFilter::Parse("[en]\r\nbad*\r\n");
  ASSERT_TRUE(crlf);
  EXPECT_TRUE(crlf.value().ContainsBadWord("Badly"));
  EXPECT_EQ(crlf.value().WordCount(), 1u);
}

}  // namespace
}  // namespace platform::filter
