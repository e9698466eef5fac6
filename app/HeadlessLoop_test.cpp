#include "app/HeadlessLoop.h"

#include <gtest/gtest.h>

#include "engine/core/Device.h"

namespace quorrel {
namespace {

// A paused match sets the time scale to 0; a run limited in seconds must end all the same.
TEST(HeadlessLoopTest, ASecondsLimitEndsARunWhoseGameTimeIsFrozen) {
  engine::Device device({.name = "frozen", .dataDir = ::testing::TempDir() + "headless-frozen", .randomSeed = 1,
                         .echoLog = false});
  device.GetClock().SetTimeScale(0);
  AppOptions options;
  options.headless = true;
  options.seconds = 2.0;
  EXPECT_EQ(RunHeadless(device, options), 0);
  EXPECT_NEAR(device.GetClock().RealTime(), 2.0, 1.0 / 30.0);
  EXPECT_EQ(device.GetClock().GameTime(), 0.0);
}

}  // namespace
}  // namespace quorrel
