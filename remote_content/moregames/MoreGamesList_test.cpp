/*
 * Checks ParseMoreGames by feeding it small XML lists built as strings and looking at the kept
 * games, the skipped entries or the error. The second argument is the caller's own application id,
 * and a game carrying that id is left out. Broken or oversized text is an error, while well-formed
 * XML of another shape is a success with no games.
 */
#include "remote_content/moregames/MoreGamesList.h"

#include <gtest/gtest.h>

namespace quorrel {
namespace {

// Values go in without escaping, so a test can pass entities or whole child elements as a title.
// The extra text lands inside the game element, after the link.
std::string Game(const std::string& title, const std::string& id, const std::string& link,
                 const std::string& image = "https://cdn.test/logo.png", const std::string& extra = "") {
  return "<Game><Title>" + title + "</Title><Id>" + id + "</Id><ImageUrl>" + image + "</ImageUrl><AndroidLink>" + link +
         "</AndroidLink>" + extra + "</Game>";
}

std::string List(const std::string& games) { return "<root><MoreGames>" + games + "</MoreGames></root>"; }

std::vector<std::string> Names(const MoreGamesList& list) {
  std::vector<std::string> names;
  for (const auto& game : list.games) names.push_back(game.name);
  return names;
}

TEST(MoreGamesListTest, ReadsTheGamesInOrderWithTheirFields) {
  auto list = ParseMoreGames(List(Game("Alpha", "a.one", "https://store.test/a", "https://cdn.test/a.png",
                                       "<IosLink>ignored</IosLink>") +
                                  Game("Beta", "b.two", "http://store.test/b", "")),
                             "own.app");
  ASSERT_TRUE(list) << list.error().message;
  ASSERT_EQ(list.value().games.size(), 2U);
  const MoreGameUnit& alpha = list.value().games[0];
  EXPECT_EQ(alpha.name, "Alpha");
  EXPECT_EQ(alpha.id, "a.one");
  EXPECT_EQ(alpha.logoUrl, "https://cdn.test/a.png");
  EXPECT_EQ(alpha.link, "https://store.test/a");
  EXPECT_TRUE(alpha.logo.empty());
  EXPECT_EQ(list.value().games[1].logoUrl, "") << "a game may come without a logo";
}

TEST(MoreGamesListTest, LeavesOutGamesThatCannotBeShownOrOpened) {
  // One character over the field limit. The first five games below have one fault each: no link,
  // the caller's own id, a link that is not a web address, a logo that is not one, and this name.
  const std::string huge(kMaxMoreGamesField + 1, 'x');
  auto list = ParseMoreGames(List(Game("NoLink", "x.1", "") + Game("Ourselves", "own.app", "https://store.test/o") +
                                  Game("Script", "x.2", "javascript:alert(1)") +
                                  Game("FileLogo", "x.3", "https://store.test/f", "file:///etc/passwd") +
                                  Game(huge, "x.4", "https://store.test/h") + Game("Kept", "x.5", "https://store.test/k")),
                             "own.app");
  ASSERT_TRUE(list) << list.error().message;
  EXPECT_EQ(Names(list.value()), std::vector<std::string>{"Kept"});
  // Five games went in before "Kept", and each must be reported as skipped, not just missing.
  EXPECT_EQ(list.value().skipped.size(), 5U);
}

TEST(MoreGamesListTest, NamesLoseControlCharactersAndKeepMarkupAsText) {
  // The entity decodes to a line break, which is removed, so the title's own text is "Bold". The b
  // tag here is a real child element.
  auto list = ParseMoreGames(List(Game("Bold&#10;<b>&lt;b&gt;Name&lt;/b&gt;</b>", "x.1", "https://store.test/a")), "own");
  ASSERT_TRUE(list) << list.error().message;
  ASSERT_EQ(list.value().games.size(), 1U);
  EXPECT_EQ(list.value().games[0].name, "Bold") << "text after a child element is not the title's own text";
  // Now the brackets are escaped too, so the title is one text: A, a line break, <b>, B. Only the
  // line break goes.
  auto escaped = ParseMoreGames(List(Game("A&#10;&lt;b&gt;B", "x.1", "https://store.test/a")), "own");
  ASSERT_TRUE(escaped);
  EXPECT_EQ(escaped.value().games[0].name, "A<b>B") << "markup stays literal text for a plain label";
}

TEST(MoreGamesListTest, TextThatIsNotAListGivesAnErrorOrNoGames) {
  EXPECT_FALSE(ParseMoreGames("not xml at all <", "own"));
  EXPECT_FALSE(ParseMoreGames("<root><MoreGames><Game>", "own")) << "cut off";
  EXPECT_FALSE(ParseMoreGames(std::string(kMaxMoreGamesListBytes + 1, ' '), "own"));
  auto wrongShape = ParseMoreGames("<root><Games><Game><Title>A</Title></Game></Games></root>", "own");
  ASSERT_TRUE(wrongShape);
  EXPECT_TRUE(wrongShape.value().games.empty());
}

TEST(MoreGamesListTest, KeepsAtMostTheLongestList) {
  std::string games;
  // Five games more than the limit, each with its own title and id, so ending at exactly
  // kMaxMoreGames shows the cap at work.
  for (std::size_t i = 0; i < kMaxMoreGames + 5; ++i) games += Game("G" + std::to_string(i), "g." + std::to_string(i), "https://s.test/");
  auto list = ParseMoreGames(List(games), "own");
  ASSERT_TRUE(list);
  EXPECT_EQ(list.value().games.size(), kMaxMoreGames);
}

}  // namespace
}  // namespace quorrel
