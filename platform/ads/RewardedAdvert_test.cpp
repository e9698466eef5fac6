/*
 * Runs an advert through loading, showing and closing on a simulated device and compares the full
 * list of reported events with the expected one. Each callback appends a word to that list, so a
 * missing, extra or misplaced event fails the test. The advert moves only because a frame system
 * calls its Tick while the harness advances time.
 */
#include "platform/ads/RewardedAdvert.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/testing/Harness.h"

namespace platform::ads {
namespace {

struct Case {
  const char* name;
  std::string unitId;
  bool fills;
  double closeAt;  // seconds after the advert opens that the player presses close (< 0: never shown)
  std::vector<std::string> events;
};

// GoogleTest finds this by its name and prints the case's name instead of its raw bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class RewardedAdvertTest : public ::testing::TestWithParam<Case> {
 protected:
  engine::Harness harness;
  engine::DeviceScope scope{harness.device()};
};

TEST_P(RewardedAdvertTest, ReportsItsEventsInTheServicesOrder) {
  const Case& c = GetParam();
  AdvertBehaviour& behaviour = AdvertBehaviour::Of(harness.device());
  behaviour.fills = c.fills;
  // The reward comes at 6 seconds and the close button at 2, so closing at 3 forfeits the reward
  // and closing at 7 keeps it.
  behaviour.lengthSeconds = 6;
  behaviour.closeAfterSeconds = 2;
  std::vector<std::string> events;
  RewardedAdvert advert(c.unitId, {.onLoaded = [&] { events.push_back("loaded"); },
                                   .onFailedToLoad = [&](const std::string& m) { events.push_back("failed: " + m); },
                                   .onOpening = [&] { events.push_back("opening"); },
                                   .onUserEarnedReward = [&](const std::string&, double) { events.push_back("rewarded"); },
                                   .onClosed = [&] { events.push_back("closed"); }});
  harness.device().AddFrameSystem(engine::Device::Phase::Early, [&] { advert.Tick(harness.FrameStep()); });
  advert.Load({.keywords = {"game"}, .extras = {{"color_bg", "9B30FF"}}});
  // One second covers the default loading wait of half a second.
  harness.Advance(1);
  EXPECT_EQ(advert.IsLoaded(), c.fills && c.closeAt >= 0);
  if (advert.IsLoaded()) {
    EXPECT_EQ(advert.BackgroundColour(), "9B30FF");
    advert.Show();
    harness.Step();
    EXPECT_NE(harness.Find("RewardedAdvert"), nullptr) << "the advert covers the screen";
    harness.Advance(1);
    EXPECT_EQ(harness.Find("AdvertClose"), nullptr) << "no way out in the first seconds";
    // closeAt counts from the opening, and one second of it has already passed.
    harness.Advance(c.closeAt - 1);
    ASSERT_TRUE(harness.Tap("AdvertClose"));
    // The press is only noted at first; a later Tick removes the view.
    harness.Step(2);
    EXPECT_EQ(harness.Find("RewardedAdvert"), nullptr);
    EXPECT_FALSE(advert.IsLoaded()) << "one load serves one show";
  }
  EXPECT_EQ(events, c.events);
}

INSTANTIATE_TEST_SUITE_P(
    Adverts, RewardedAdvertTest,
    ::testing::Values(Case{"WatchedToTheEnd", "quorrel-rewarded-1", true, 7, {"loaded", "opening", "rewarded", "closed"}},
                      Case{"ClosedEarly", "quorrel-rewarded-1", true, 3, {"loaded", "opening", "closed"}},
                      Case{"NoFill", "quorrel-rewarded-1", false, -1, {"failed: No fill"}},
                      Case{"UnknownUnit", "banner-7", true, -1, {"failed: Invalid ad unit id"}}),
    [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace platform::ads
