/*
 * Drives a count label frame by frame and checks how long counts last, what text they show and
 * when no count runs. The fixture builds a canvas with one label and steps by 0.01 s, so even the
 * shortest count spans ten frames.
 */
#include "shell/screens/CountAnimation.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"

namespace quorrel {
namespace {

class CountAnimationTest : public ::testing::Test {
 protected:
  double finishedAt = -1;
  engine::Harness harness{{.name = "counts", .frameStep = 0.01}};
  engine::DeviceScope scope{harness.device()};
  engine::World& world = harness.device().GetWorld();
  engine::GameObject& canvas = harness.CreateCanvas();
  engine::GameObject& labelObject = [this]() -> engine::GameObject& {
    auto& object = world.Create("Coins", &canvas);
    object.AddComponent<engine::Text>();
    return object;
  }();
  engine::Text& label = *labelObject.GetComponent<engine::Text>();
  // Added after the Text, because Awake looks the label up once and Show does nothing without it.
  CountAnimation& count = labelObject.AddComponent<CountAnimation>();

  // Real seconds from the frame the count starts to the frame it ends.
  double Duration(std::int32_t from, std::int32_t to) {
    count.SetStart(from, "", "");
    count.OnAnimationFinish = [this] { finishedAt = harness.device().GetClock().RealTime(); };
    count.SetFinal(to);
    harness.Step();
    EXPECT_TRUE(count.isRunning);
    // Update adds no time on the frame that starts a count, so the clock is read after that step.
    const double startedAt = harness.device().GetClock().RealTime();
    harness.RunUntil([this] { return !count.isRunning; }, 3);
    return finishedAt - startedAt;
  }
};

TEST_F(CountAnimationTest, ACountLastsATenthOfASecondPerUnitBetweenATenthAndOneSecond) {
  // At 10 units a second, 0 to 1000 would take 100 s and is cut to 1; 40 to 10 is 30 units, 3 s,
  // also cut to 1.
  const struct {
    std::int32_t from, to;
    double seconds;
  } cases[] = {{0, 1, 0.1}, {0, 5, 0.5}, {0, 1000, 1}, {40, 10, 1}, {7, 5, 0.2},
               {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(), 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
    EXPECT_NEAR(Duration(c.from, c.to), c.seconds, 1e-6);
    EXPECT_EQ(label.text, std::to_string(c.to));
  }
}

TEST_F(CountAnimationTest, ShowsTheRunningValueFormattedBetweenPrefixAndPostfix) {
  count.SetNumberFormatter([](std::int64_t value) { return "#" + std::to_string(value); });
  count.SetStart(0, "x", " coins");
  EXPECT_EQ(label.text, "x#0 coins");
  count.SetFinal(1000);
  harness.Step();
  // 1000 units take the full second, so half of it shows 0 + 1000 * 0.5.
  harness.Advance(0.5);
  EXPECT_EQ(label.text, "x#500 coins");
  harness.Advance(0.6);
  EXPECT_EQ(label.text, "x#1000 coins");
  EXPECT_EQ(count.start, 1000);
}

TEST_F(CountAnimationTest, ALabelOffScreenJumpsToItsTarget) {
  labelObject.Rect().anchoredPosition = {5000, 0};
  count.SetStart(3, "", "");
  count.SetFinal(900);
  // Shown by SetFinal itself, before any frame has run.
  EXPECT_EQ(label.text, "900");
  harness.Step();
  EXPECT_FALSE(count.isRunning);
}

}  // namespace
}  // namespace quorrel
