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
      EXPECT_NE(first.str().find(" WIN "), std::string::npos) << first.str().substr(0, 400);
    }
  }
}

}  // namespace
}  // namespace quorrel
