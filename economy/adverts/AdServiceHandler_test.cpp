/*
 * Drives the reward video path on a simulated device: a test sets how the adverts behave, starts
 * the service, shows an advert and moves harness time forward. What the show callback delivers is
 * appended to one vector, so its size tells how many reports arrived and its values what they
 * said.
 */
#include "economy/adverts/AdServiceHandler.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/World.h"
#include "engine/testing/Harness.h"

namespace quorrel {
namespace {

class AdServiceHandlerTest : public ::testing::Test {
 protected:
  void StartService() {
    engine::GameObject& object = engine::DeviceWorld().Create("Adverts");
    object.AddComponent<AdServiceHandler>();
    harness.Advance(1);  // loaded
  }
  // Shows an advert and presses its close button after `seconds`.
  void WatchFor(double seconds) {
    // A failed ASSERT returns from this helper only; the calling test still runs on.
    ASSERT_TRUE(AdController::ShowRewardVideo([this](bool rewarded) { reports.push_back(rewarded); }));
    harness.Advance(seconds);
    ASSERT_TRUE(harness.Tap("AdvertClose"));
    harness.Step(3);
  }

  engine::Harness harness;
  // The scope and the behaviour below are built from harness, so they must stay declared after it:
  // members are initialised in declaration order.
  engine::DeviceScope scope{harness.device()};
  platform::ads::AdvertBehaviour& behaviour = platform::ads::AdvertBehaviour::Of(harness.device());
  std::vector<bool> reports;
};

TEST_F(AdServiceHandlerTest, EachShowReportsOnceWhetherTheAdvertWasWatchedToTheEnd) {
  behaviour.lengthSeconds = 6;
  behaviour.closeAfterSeconds = 2;
  StartService();
  // Seven seconds pass the 6-second length, so this show reports true; the later 3 seconds pass
  // only the 2-second close point, so that one reports false.
  WatchFor(7);
  EXPECT_EQ(reports, std::vector<bool>{true});
  harness.Advance(1);  // the next advert loads after the close
  WatchFor(3);
  EXPECT_EQ(reports, (std::vector<bool>{true, false}));
  harness.Advance(5);
  EXPECT_EQ(reports.size(), 2u) << "no late second report";
}

TEST_F(AdServiceHandlerTest, NoAdvertIsRefusedAtOnceAndAFailedLoadIsTriedAgainLater) {
  behaviour.fills = false;
  StartService();
  EXPECT_FALSE(AdController::ShowRewardVideo([this](bool rewarded) { reports.push_back(rewarded); }));
  EXPECT_TRUE(harness.device().GetLog().Contains("Reward based video ad is not ready yet"));
  EXPECT_TRUE(harness.device().GetLog().Contains("HandleRewardBasedVideoFailedToLoad event received with message: No fill"));
  behaviour.fills = true;
  // The extra second goes past the retry delay and leaves time for the load itself.
  harness.Advance(AdServiceHandler::kReloadAfterFailureSeconds + 1);
  EXPECT_TRUE(AdServiceHandler::Instance()->IsReady());
  EXPECT_TRUE(reports.empty());
}

TEST_F(AdServiceHandlerTest, AnAdvertThatNeverSaysItClosedEndsWithoutHangingItsCaller) {
  behaviour.lengthSeconds = 6;
  behaviour.reportsClose = false;
  StartService();
  WatchFor(7);
  EXPECT_TRUE(reports.empty());
  harness.Advance(AdServiceHandler::kLongestAdvertSeconds);
  EXPECT_EQ(reports, std::vector<bool>{true}) << "the reward it earned is still reported, once";
  harness.Advance(1);
  EXPECT_TRUE(AdServiceHandler::Instance()->IsReady()) << "a fresh advert is loaded";
}

}  // namespace
}  // namespace quorrel
