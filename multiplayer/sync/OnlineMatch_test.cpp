// Whole online matches on four devices at most, over the in-process chat service with injected
// delay and loss: after every match each device must hold what the master holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "multiplayer/sync/InProcessMatch.h"
#include "multiplayer/sync/MultiplayerDataController.h"

namespace quorrel {
namespace {

// One parameter set of the suite. humans holds the server indexes played by people, so {0, 2}
// leaves 1 and 3 to bots.
struct LockstepCase {
  std::string name;
  std::vector<int> humans;
  bool wild;
  bool team;
  // Delays are in seconds and are spread over the members from delayMin to delayMax.
  double delayMin;
  double delayMax;
  // A share from 0 to 1: 0.05 loses about one message in twenty.
  double loss;
  std::int32_t seed;
};

class LockstepTest : public ::testing::TestWithParam<LockstepCase> {};

// The last log lines of every device, to read what went wrong.
std::string Logs(InProcessMatch& match, std::size_t lines = 12) {
  std::string text;
  for (auto* member : match.Members()) {
    text += "[" + std::to_string(member->serverIndex) + "] turn " + std::to_string(member->controller->turnCounter) + "\n";
    const auto& log = member->device->GetLog().Lines();
    // The size is compared before subtracting because the unsigned difference would wrap. With 40
    // lines the loop starts at 28, with 5 at 0.
    for (std::size_t i = log.size() > lines ? log.size() - lines : 0; i < log.size(); ++i) {
      text += "[" + std::to_string(member->serverIndex) + "] " + log[i] + "\n";
    }
  }
  return text;
}

TEST_P(LockstepTest, EveryDeviceAgreesAfterEveryMatch) {
  const LockstepCase& c = GetParam();
  // The service gets a seed of its own derived from the case's, for example 10 for seed 7, so a
  // failing case can be repeated.
  InProcessMatch match({.humans = c.humans, .wild = c.wild, .team = c.team, .seed = c.seed,
                        .serviceSeed = static_cast<std::uint64_t>(c.seed) + 3});
  ASSERT_TRUE(match.Connect());
  int link = 0;
  for (auto* member : match.Members()) {
    const auto links = static_cast<double>(match.Members().size());
    // Four members get 0, 1/3, 2/3 and 1, so delays from 0.05 to 0.4 become about 0.05, 0.17, 0.28
    // and 0.4. A lone member takes 0, which avoids dividing by zero.
    const double spread = links > 1 ? static_cast<double>(link++) / (links - 1) : 0;
    match.Service().SetLinkFaults(member->userId,
                                  {.delaySeconds = c.delayMin + (c.delayMax - c.delayMin) * spread, .lossRate = c.loss});
  }
  // All three matches use the same connections and link faults, so state left over from one match
  // would show up in the next.
  for (int round = 1; round <= 3; ++round) {
    ASSERT_TRUE(match.StartMatch()) << "match " << round;
    const auto outcome = match.PlayToEnd(120, 3600);
    ASSERT_NE(outcome, InProcessMatch::Outcome::Stuck) << "match " << round << " at turn " << match.StateOf(0).turn << "\n" << Logs(match);
    EXPECT_EQ(match.Differences(), "") << "match " << round;
    // Winners are compared only for a decided match; an outcome that is neither Decided nor Stuck
    // still has to pass the check for differences.
    if (outcome == InProcessMatch::Outcome::Decided) {
      for (auto* member : match.Members()) EXPECT_EQ(member->winner, match.Master().winner) << "match " << round;
    }
  }
}

// The case name becomes part of the test name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Matches, LockstepTest,
    ::testing::Values(LockstepCase{"FourHumans", {0, 1, 2, 3}, false, false, 0, 0, 0, 7},
                      LockstepCase{"FourHumansWildTeamDelayed", {0, 1, 2, 3}, true, true, 0.05, 0.4, 0, 11},
                      LockstepCase{"MasterAloneWithBotsWild", {0}, true, false, 0, 0, 0, 3},
                      LockstepCase{"PartnersTeamLossy", {0, 2}, false, true, 0.02, 0.1, 0.05, 5},
                      LockstepCase{"ThreeHumansWildDelayedLossy", {0, 1, 3}, true, false, 0.05, 0.3, 0.08, 19},
                      LockstepCase{"TwoHumansSlowLinks", {0, 1}, false, false, 0.5, 0.9, 0, 23},
                      LockstepCase{"FourHumansLossy", {0, 1, 2, 3}, false, false, 0, 0.1, 0.1, 29}),
    [](const ::testing::TestParamInfo<LockstepCase>& param) { return param.param.name; });

}  // namespace
}  // namespace quorrel
