#include "server/cloud/api/BoardPlacement.h"

#include <gtest/gtest.h>

namespace cloud {
namespace {

nlohmann::json Entry(const std::string& uid, int wins) { return {{"I", uid}, {"P", {{"N", uid}}}, {"W", wins}}; }

std::string Order(const nlohmann::json& players) {
  std::string text;
  for (const auto& player : players) text += player["I"].get<std::string>() + ":" + std::to_string(player["W"].get<int>()) + " ";
  return text;
}

TEST(BoardPlacementTest, ReplacesSortsStablyAndCuts) {
  const nlohmann::json board = nlohmann::json::array({Entry("a", 5), Entry("b", 3), Entry("c", 3)});
  struct Case {
    nlohmann::json entry;
    std::size_t maxPlayers;
    std::string expected;  // empty: nothing to write
  };
  const Case cases[] = {
      {Entry("d", 3), 10, "a:5 b:3 c:3 d:3 "},  // ties keep arrival order
      {Entry("c", 4), 10, "a:5 c:4 b:3 "},      // replaced, not duplicated
      {Entry("d", 6), 10, "d:6 a:5 b:3 c:3 "},
      {Entry("d", 3), 3, ""},                   // full board, not above the last
      {Entry("d", 4), 3, "a:5 d:4 b:3 "},       // above the last: in, and the board stays full
      {Entry("c", 4), 3, "a:5 c:4 b:3 "},       // already on a full board: always placed
  };
  for (const auto& c : cases) {
    const auto placed = PlaceEntry(board, c.entry, c.maxPlayers);
    EXPECT_EQ(placed ? Order(*placed) : "", c.expected) << c.entry.dump();
  }
  EXPECT_EQ(Order(*PlaceEntry(nlohmann::json::array(), Entry("a", 1), 50)), "a:1 ");
}

TEST(BoardPlacementTest, RecognisesTheStoredShape) {
  EXPECT_TRUE(IsBoardList(nlohmann::json::array()));
  EXPECT_TRUE(IsBoardList(nlohmann::json::array({Entry("a", 1)})));
  EXPECT_FALSE(IsBoardList(nlohmann::json::object()));
  EXPECT_FALSE(IsBoardList(nlohmann::json::array({{{"I", "a"}, {"W", "1"}}})));
  EXPECT_FALSE(IsBoardList(nlohmann::json::array({{{"W", 1}}})));
  EXPECT_FALSE(IsBoardList(nlohmann::json::array({1})));
}

}  // namespace
}  // namespace cloud
