/*
 * Runs the same autoplay options twice and compares what comes out, over wild and team settings.
 * One test repeats an identical run; the other switches idle-frame passing off for the second run
 * and also checks that passing saves work.
 */
#include "app/autoplay/Autoplay.h"

#include <gtest/gtest.h>

#include <sstream>

namespace quorrel {
namespace {

TEST(AutoplayTest, SameArgumentsGiveTheSameLog) {
  for (const bool wild : {false, true}) {
    for (const bool team : {false, true}) {
      const AutoplayOptions options{.matches = 3, .seed = 12345, .wild = wild, .team = team};
      std::ostringstream first, second;
      const auto summary = RunAutoplay(options, first);
      RunAutoplay(options, second);
      EXPECT_EQ(first.str(), second.str());
      EXPECT_EQ(summary.matchesPlayed, 3);
      // Two empty logs would also be equal, and matchesPlayed counts capped matches, so a win must
      // appear in the text.
      EXPECT_NE(first.str().find(" WIN "), std::string::npos) << first.str().substr(0, 400);
    }
  }
}

TEST(AutoplayTest, PassingIdleFramesKeepsEveryLineTableAndFrame) {
  for (const std::int32_t seed : {1, 7, 4242, 12345}) {
    for (const bool wild : {false, true}) {
      for (const bool team : {false, true}) {
        AutoplayOptions options{.matches = 3, .seed = seed, .wild = wild, .team = team};
        std::ostringstream passedLog, steppedLog;
        const auto passed = RunAutoplay(options, passedLog);
        options.passIdleFrames = false;
        const auto stepped = RunAutoplay(options, steppedLog);
        SCOPED_TRACE("seed " + std::to_string(seed) + (wild ? " wild" : "") + (team ? " team" : ""));
        EXPECT_EQ(passedLog.str(), steppedLog.str());
        EXPECT_EQ(passed.finalTables, stepped.finalTables);
        // These are frames of the virtual clock, so they must agree even though framesRun differs.
        EXPECT_EQ(passed.frames, stepped.frames);
        EXPECT_EQ(passed.gameSeconds, stepped.gameSeconds);
        // Most frames of a match only draw (flights, waits); a third fewer is the least expected.
        EXPECT_LT(passed.framesRun * 3, stepped.framesRun * 2);
      }
    }
  }
}

}  // namespace
}  // namespace quorrel
