#include "app/simulate/OnlineSimulation.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace quorrel {
namespace {

std::string Simulate(const OnlineSimulationOptions& options) {
  std::ostringstream out;
  RunOnlineSimulation(options, out);
  return out.str();
}

TEST(OnlineSimulationTest, PrintsTheMastersMovesAndAgreementAndRepeatsItself) {
  const OnlineSimulationOptions options{.matches = 2, .seed = 9, .humans = {0, 2}, .wild = true, .delayMin = 0.05, .delayMax = 0.2};
  const std::string text = Simulate(options);
  EXPECT_EQ(text, Simulate(options));
  std::istringstream lines(text);
  int wins = 0, agreements = 0;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    const bool number = !w.empty() && w[0].find_first_not_of("0123456789") == std::string::npos;
    if (w.size() == 2 && w[1] == "AGREE") {
      ++agreements;
    } else if (w.size() == 5 && w[3] == "WIN") {
      ++wins;
    } else {
      // A move: match, turn, a server index and a move code.
      EXPECT_TRUE(number && w.size() == 4 && w[2].size() == 1 && w[2][0] >= '0' && w[2][0] <= '3') << line;
    }
  }
  EXPECT_EQ(wins, 2);
  EXPECT_EQ(agreements, 2);
}

TEST(OnlineSimulationTest, ACappedMatchStillComparesTheDevices) {
  const std::string text = Simulate({.matches = 1, .seed = 4, .maxTurns = 2});
  EXPECT_NE(text.find("1 2 CAP\n1 AGREE\n"), std::string::npos) << text;
}

// Runs that once got stuck or ended with devices disagreeing: a lost deal, a device that missed
// the master's takeover and claimed mastership, an owner's late turn followed instead of the
// master's; the owner of a turn keeping its own account against the master's, a repair after the
// match ended, a message of the match before taken before the deal, claims in flight when a match
// ends, a win at turn 1 missed, a claim missed by all but the claimant, an action before any deal,
// a new master's own turn told otherwise by the master it replaced and lost on the way to it.
struct LossyRun {
  std::int32_t seed;
  std::vector<int> humans;
  bool wild;
  bool team;
  double loss;
  int matches = 3;
  double delayMax = 0.6;
};

class LossyOnlineSimulationTest : public ::testing::TestWithParam<LossyRun> {};

TEST_P(LossyOnlineSimulationTest, EveryMatchEndsWithTheDevicesInAgreement) {
  const LossyRun& run = GetParam();
  std::ostringstream out;
  const OnlineSimulationSummary summary = RunOnlineSimulation(
      {.matches = run.matches, .seed = run.seed, .humans = run.humans, .wild = run.wild, .team = run.team, .delayMin = 0,
       .delayMax = run.delayMax, .loss = run.loss},
      out);
  EXPECT_EQ(summary.matchesPlayed, run.matches);
  EXPECT_EQ(summary.diverged, 0) << out.str().substr(out.str().size() > 2000 ? out.str().size() - 2000 : 0);
}

INSTANTIATE_TEST_SUITE_P(Runs, LossyOnlineSimulationTest,
                         ::testing::Values(LossyRun{1, {0, 1, 3}, true, false, 0.07}, LossyRun{3, {0, 1, 2, 3}, false, false, 0.07},
                                           LossyRun{3, {0, 1, 2, 3}, false, false, 0.14}, LossyRun{3, {0, 2}, false, true, 0.14},
                                           LossyRun{4, {0, 1, 2, 3}, false, false, 0.21}, LossyRun{4, {0, 2}, false, true, 0.21},
                                           LossyRun{5, {0, 1, 3}, true, false, 0.21},
                                           LossyRun{16460, {0, 1, 2, 3}, false, true, 0.02, 3, 0.3},
                                           LossyRun{781834906, {0, 1, 2, 3}, true, false, 0.21, 1, 0.3},
                                           LossyRun{726750911, {0, 1, 2, 3}, true, false, 0.14, 5, 0.9},
                                           LossyRun{42786, {0, 1, 2, 3}, true, false, 0.07, 5, 0.9},
                                           LossyRun{19056, {0, 1, 3}, false, false, 0.14, 3, 0.9},
                                           LossyRun{258780963, {0, 2}, true, true, 0.21, 2, 0.3},
                                           LossyRun{246877922, {0, 1, 2, 3}, true, true, 0.21, 4, 0.3},
                                           LossyRun{-456848298, {0, 1, 3}, false, true, 0, 3, 0},
                                           LossyRun{5752320, {0, 2}, false, false, 0.21, 17, 0.6},
                                           LossyRun{5633535, {0, 1, 2, 3}, true, true, 0.21, 1, 0.9}),
                         [](const ::testing::TestParamInfo<LossyRun>& param) {
                           const LossyRun& run = param.param;
                           std::string name = (run.seed < 0 ? "SeedMinus" : "Seed") + std::to_string(std::abs(static_cast<long long>(run.seed))) + "Humans";
                           for (int seat : run.humans) name += std::to_string(seat);
                           return name + (run.wild ? "Wild" : "") + (run.team ? "Team" : "") + "LossPercent" +
                                  std::to_string(static_cast<int>(run.loss * 100 + 0.5));
                         });

TEST(OnlineSimulationTest, OptionTextsAreCheckedAsTheyAreRead) {
  EXPECT_EQ(ParseHumanSeats("0,2").value(), (std::vector<int>{0, 2}));
  EXPECT_EQ(ParseHumanSeats("3,0,1").value(), (std::vector<int>{3, 0, 1}));
  for (const char* bad : {"", "1,2", "0,0", "0,4", "0,-1", "0,,1", "0;1", "a"}) EXPECT_FALSE(ParseHumanSeats(bad)) << bad;
  EXPECT_EQ(ParseDelayRange("0.05-0.2").value(), (std::pair{0.05, 0.2}));
  EXPECT_EQ(ParseDelayRange("0.3").value(), (std::pair{0.3, 0.3}));
  for (const char* bad : {"", "0.2-0.1", "-1", "1-", "x-1", "0-11", "nan"}) EXPECT_FALSE(ParseDelayRange(bad)) << bad;
  EXPECT_EQ(ParseLossRate("0.1").value(), 0.1);
  for (const char* bad : {"", "-0.1", "0.6", "inf"}) EXPECT_FALSE(ParseLossRate(bad)) << bad;
}

}  // namespace
}  // namespace quorrel
