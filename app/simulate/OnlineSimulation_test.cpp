#include "app/simulate/OnlineSimulation.h"

#include <gtest/gtest.h>

#include <regex>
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
  std::string line;
  const std::regex move(R"(\d+ \d+ [0-3] (-2|-4|-3|[0-9AJQK]+[SCDH]))"), win(R"(\d+ \d+ [0-3] WIN \d+)"), agree(R"([12] AGREE)");
  int wins = 0, agreements = 0;
  while (std::getline(lines, line)) {
    if (std::regex_match(line, win)) {
      ++wins;
    } else if (std::regex_match(line, agree)) {
      ++agreements;
    } else {
      EXPECT_TRUE(std::regex_match(line, move)) << line;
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
