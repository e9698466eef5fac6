#include "app/simulate/OnlineSimulation.h"

#include <gtest/gtest.h>

#include <vector>
#include <sstream>
#include <string>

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
