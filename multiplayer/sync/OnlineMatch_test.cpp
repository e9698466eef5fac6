#include <gtest/gtest.h>

#include "multiplayer/sync/InProcessMatch.h"
#include "multiplayer/sync/MultiplayerDataController.h"

namespace quorrel {
namespace {

TEST(OnlineMatchTest, Smoke) {
  InProcessMatch match({.humans = {0, 1, 2, 3}, .seed = 7});
  ASSERT_TRUE(match.Connect());
  ASSERT_TRUE(match.StartMatch());
  match.onMasterMove = [](int t, int s, const std::string& c) { printf("%d %d %s\n", t, s, c.c_str()); };
  match.onMasterWin = [](int t, int s, int p) { printf("%d %d WIN %d\n", t, s, p); };
  const auto outcome = match.PlayToEnd(200, 2000);
  for (auto* m : match.Members()) printf("winner on %d: %d turn %d\n", m->serverIndex, m->winner, match.StateOf(m->serverIndex).turn);
  for (auto* m : match.Members()) {
    for (const auto& line : m->device->GetLog().Lines()) printf("[%d] %s\n", m->serverIndex, line.c_str());
  }
  EXPECT_EQ(outcome, InProcessMatch::Outcome::Decided);
  EXPECT_EQ(match.Differences(), "");
}

}  // namespace
}  // namespace quorrel
