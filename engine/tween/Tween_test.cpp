/*
 * Checks the easing curves directly, and tweens through a headless device that steps frames of
 * 0.05 s. Each TweenTest gets its own harness, made current, with an object under a shifted
 * parent. The tests start tweens between frames, advance the virtual clock and compare places,
 * scales and callback counts. A tween started this way first moves on the next step, so 0.2 s of
 * it takes four frames.
 */
#include "engine/tween/Tween.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/testing/Harness.h"
#include "engine/tween/Easing.h"

namespace engine {
namespace {

// The tolerance leaves room for float rounding, above all where a world position is converted to a
// local one and back.
void ExpectNear(Vec3 actual, Vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3);
  EXPECT_NEAR(actual.y, expected.y, 1e-3);
  EXPECT_NEAR(actual.z, expected.z, 1e-3);
}

TEST(EasingTest, EveryCurveRunsFromZeroToOneAndIsFoundByItsName) {
  // The loop relies on EaseInOutExpo being the last enumerator and on the values running on from 0
  // without gaps.
  for (int i = 0; i <= static_cast<int>(EaseType::EaseInOutExpo); ++i) {
    const auto type = static_cast<EaseType>(i);
    SCOPED_TRACE(std::string(EaseTypeName(type)));
    EXPECT_FLOAT_EQ(Ease(type, 0), 0);
    EXPECT_FLOAT_EQ(Ease(type, 1), 1);
    EXPECT_FLOAT_EQ(Ease(type, -1), 0);  // clamped
    EXPECT_FLOAT_EQ(Ease(type, 2), 1);
    EXPECT_EQ(EaseTypeFromName(EaseTypeName(type)), type);
  }
  EXPECT_EQ(EaseTypeFromName("easeoutsine"), std::nullopt);
}

// At half time the exponential curves are 2^-5 = 1/32 away from one end, the sine curves give
// sin(45°) or 1 minus it, and an in-out curve is exactly half way.
TEST(EasingTest, CurvesHaveTheirShape) {
  struct Case {
    EaseType type;
    float at, expected;
  } cases[] = {
      {EaseType::Linear, 0.25f, 0.25f},
      {EaseType::EaseOutSine, 0.5f, std::sqrt(0.5f)},
      {EaseType::EaseInSine, 0.5f, 1 - std::sqrt(0.5f)},
      {EaseType::EaseOutExpo, 0.5f, 1 - 1.0f / 32},
      {EaseType::EaseInExpo, 0.5f, 1.0f / 32},
      {EaseType::EaseInOutQuad, 0.5f, 0.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(EaseTypeName(c.type)));
    EXPECT_NEAR(Ease(c.type, c.at), c.expected, 1e-5);
  }
}

class TweenTest : public ::testing::Test {
 protected:
  int completions = 0;  // before the harness: callbacks may run until it is gone
  Harness harness{{.name = "tweens", .frameStep = 0.05}};
  // Tween finds its system through the current device, so the scope must live as long as the test
  // body. Declared after the harness, it ends before the device does.
  DeviceScope scope{harness.device()};
  World& world = harness.device().GetWorld();
  GameObject& parent = world.Create("parent");
  GameObject& object = world.Create("object", &parent);

  // The offset makes local and world positions differ, so a mix-up of the two spaces shows.
  TweenTest() { parent.Rect().anchoredPosition = {100, 0}; }

  // Sets neither position nor scale; each test adds the one it needs.
  TweenOptions Options(double time, EaseType ease = EaseType::Linear) {
    TweenOptions options;
    options.time = time;
    options.easetype = ease;
    options.islocal = true;
    options.oncomplete = [this] { ++completions; };
    return options;
  }
  Vec3 Local() const { return object.Rect().LocalPosition(); }
};

TEST_F(TweenTest, MovesTowardsTheTargetOnItsCurveAndEndsExactlyThereOnce) {
  const Vec3 start = Local();
  auto options = Options(0.4, EaseType::EaseOutSine);
  options.position = start + Vec3{200, 0, 0};
  ASSERT_TRUE(Tween::MoveTo(object, options));
  // Half of the 0.4 s has passed, so the curve stands at sin(45°), about 0.707, and the object has
  // moved about 141.4 of the 200 units.
  harness.Advance(0.2);
  EXPECT_NEAR(Local().x - start.x, 200 * std::sqrt(0.5f), 0.01);
  EXPECT_TRUE(Tween::IsTweening(object));
  // Eight steps of 0.05 may add up to slightly less than 0.4; the tween system's time tolerance
  // still completes the move in the eighth frame.
  harness.Advance(0.2);
  ExpectNear(Local(), start + Vec3{200, 0, 0});
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(Tween::IsTweening(object));
  harness.Advance(0.2);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, WorldAndLocalMovesUseTheirOwnSpace) {
  auto inWorld = Options(0.1);
  inWorld.islocal = false;
  inWorld.position = Vec3{700, 400, 0};
  ASSERT_TRUE(Tween::MoveTo(object, inWorld));
  harness.Advance(0.2);
  ExpectNear(object.Rect().WorldPosition(), (Vec3{700, 400, 0}));

  auto local = Options(0.1);
  local.position = Vec3{-50, 0, 0};
  const Vec3 before = Local();
  ASSERT_TRUE(Tween::MoveBy(object, local));
  harness.Advance(0.2);
  ExpectNear(Local(), before + Vec3{-50, 0, 0});
}

TEST_F(TweenTest, RealTimeTweensIgnoreAPausedGame) {
  GameObject& other = world.Create("other");
  auto real = Options(0.3);
  real.position = Local() + Vec3{0, 90, 0};
  real.ignoretimescale = true;
  auto game = Options(0.3);
  game.position = other.Rect().LocalPosition() + Vec3{0, 90, 0};
  const Vec3 otherStart = other.Rect().LocalPosition();
  // At scale 0 game time stands still while the harness goes on stepping real time, so only the
  // real-time move can finish.
  harness.device().GetClock().SetTimeScale(0);
  ASSERT_TRUE(Tween::MoveTo(object, real));
  ASSERT_TRUE(Tween::MoveTo(other, game));
  harness.Advance(1);
  EXPECT_EQ(completions, 1);
  ExpectNear(other.Rect().LocalPosition(), otherStart);
  harness.device().GetClock().SetTimeScale(1);
  // The game-time move kept its place in the list while paused and now needs six of these eight
  // frames.
  harness.Advance(0.4);
  EXPECT_EQ(completions, 2);
}

TEST_F(TweenTest, DelayedMoveStartsFromWhereTheObjectIsWhenTheDelayEnds) {
  auto options = Options(0.2);
  options.delay = 0.3;
  options.position = Vec3{10, 0, 0};
  ASSERT_TRUE(Tween::MoveBy(object, options));
  harness.Step();
  object.Rect().SetLocalPosition({0, 0, 0});  // moved by someone else during the delay
  // With the step above this makes six frames, just the 0.3 s delay, so the move has covered no
  // visible distance yet. Its start is read only now, which is why it ends at 10 from the new
  // place.
  harness.Advance(0.25);
  ExpectNear(Local(), (Vec3{0, 0, 0}));
  harness.Advance(0.3);
  ExpectNear(Local(), (Vec3{10, 0, 0}));
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, FromFormsJumpAtOnceAndReturn) {
  const Vec3 home = Local();
  auto move = Options(0.3);
  move.position = home + Vec3{-2000, 0, 0};
  move.delay = 0.2;
  ASSERT_TRUE(Tween::MoveFrom(object, move));
  ExpectNear(Local(), home + Vec3{-2000, 0, 0});  // no flash at the old place during the delay
  auto scale = Options(0.3, EaseType::EaseOutExpo);
  scale.scale = Vec3{0, 0, 0};
  ASSERT_TRUE(Tween::ScaleFrom(object, scale));
  ExpectNear(object.Rect().localScale, (Vec3{0, 0, 0}));
  // The move needs 0.2 s of delay and 0.3 s of travel, ten frames in all; twelve cover it and the
  // shorter scale.
  harness.Advance(0.6);
  ExpectNear(Local(), home);
  ExpectNear(object.Rect().localScale, (Vec3{1, 1, 1}));
  EXPECT_EQ(completions, 2);
}

TEST_F(TweenTest, ANewMoveReplacesTheRunningMoveButNotTheScale) {
  auto first = Options(0.5);
  first.position = Vec3{300, 0, 0};
  auto scale = Options(0.5);
  scale.scale = Vec3{2, 2, 1};
  ASSERT_TRUE(Tween::MoveTo(object, first));
  ASSERT_TRUE(Tween::ScaleTo(object, scale));
  // Both tweens are 0.4 of the way through when the second move takes over.
  harness.Advance(0.2);
  int replacedCompletions = 0;
  auto second = Options(0.2);
  second.position = Vec3{-300, 0, 0};
  second.oncomplete = [&replacedCompletions] { ++replacedCompletions; };
  ASSERT_TRUE(Tween::MoveTo(object, second));
  // Long enough for the new move's 0.2 s and for the 0.3 s the scale has left.
  harness.Advance(0.6);
  ExpectNear(Local(), (Vec3{-300, 0, 0}));
  EXPECT_EQ(replacedCompletions, 1);
  EXPECT_EQ(completions, 1);  // the scale's only: the replaced move never completes
  ExpectNear(object.Rect().localScale, (Vec3{2, 2, 1}));
}

TEST_F(TweenTest, ATweenOnADestroyedObjectEndsWithoutItsCallback) {
  auto options = Options(0.3);
  options.position = Vec3{1, 2, 0};
  ASSERT_TRUE(Tween::MoveTo(object, options));
  harness.Step();
  // Destroying the parent takes the target with it; the tween notices on its next frame and ends
  // there.
  world.Destroy(&parent);
  harness.Advance(0.5);
  EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, ACallbackCanStartTheNextTweenOnTheSameObject) {
  auto there = Options(0.1);
  there.position = Vec3{50, 0, 0};
  // Replaces the counting callback, so only the way back adds to `completions`.
  there.oncomplete = [this] {
    auto back = Options(0.1);
    back.position = Vec3{0, 0, 0};
    ASSERT_TRUE(Tween::MoveTo(object, back));
  };
  ASSERT_TRUE(Tween::MoveTo(object, there));
  harness.Advance(0.1);
  // The second move was started inside this very frame and counts from the next one, so the object
  // still stands at 50.
  ExpectNear(Local(), (Vec3{50, 0, 0}));
  harness.Advance(0.2);
  ExpectNear(Local(), (Vec3{0, 0, 0}));
  EXPECT_EQ(completions, 1);
}

// Options gives a time but no target value, so both forms return an error and nothing is left
// running.
TEST_F(TweenTest, AMoveWithoutAPositionIsRefused) {
  EXPECT_FALSE(Tween::MoveTo(object, Options(0.1)));
  EXPECT_FALSE(Tween::ScaleFrom(object, Options(0.1)));
  EXPECT_FALSE(Tween::IsTweening(object));
}

}  // namespace
}  // namespace engine
