/*
 * Checks that animation data parses, samples, loops and ends up on screen as expected. The
 * two-second kBounce data feeds two tests: one parses it and calls SamplePart directly, the other
 * writes it to disk and has a SkeletonAnimation load and play it through a device. Both read their
 * expected numbers off the same keys, so a change to kBounce touches both.
 */
#include "engine/animation/SkeletalAnimation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/animation/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Image.h"

namespace engine {
namespace {

// A track replaces the rest value instead of adding to it: the body rests at [0, 5] but is
// expected at (0, 0) at time 0. Rotation is keyed only from 0.5 to 1.5 s and the eye's scale only
// from 1 to 2 s, which leaves times outside a track to test.
constexpr const char* kBounce = R"({"duration": 2,
  "parts": [
    {"name": "Body", "sprite": "Body", "size": [40, 40], "at": [0, 5],
     "keys": {"position": [[0, [0, 0]], [1, [10, 20]], [2, [0, 0]]], "rotation": [[0.5, 0], [1.5, 90]]}},
    {"name": "Eye", "parent": "Body", "sprite": "Eye", "size": [8, 8], "at": [4, 6], "scale": [2, 2],
     "keys": {"alpha": [[0, 1], [1, 0]], "scale": [[1, [1, 1]], [2, [3, 1]]]}}]})";

TEST(SkeletalAnimationTest, KeysInterpolateLinearlyAndHoldOutsideTheirRange) {
  const auto parsed = ParseSkeletalAnimation(kBounce, "Bounce");
  ASSERT_TRUE(parsed.ok()) << parsed.error().message;
  const AnimationPart& body = parsed.value().parts[0];
  const AnimationPart& eye = parsed.value().parts[1];
  struct Case {
    float time;
    Vec2 position;
    float rotation;
    float eyeAlpha;
    Vec2 eyeScale;
  };
  // At 1 s the rotation is halfway from 0 to 90, so 45. At 1.5 s the position is halfway back from
  // (10, 20), so (5, 10), and the eye's x scale is halfway from 1 to 3, so 2.
  for (const Case& c : {Case{0, {0, 0}, 0, 1, {1, 1}}, Case{0.5f, {5, 10}, 0, 0.5f, {1, 1}}, Case{1, {10, 20}, 45, 0, {1, 1}},
                        Case{1.5f, {5, 10}, 90, 0, {2, 1}}, Case{2, {0, 0}, 90, 0, {3, 1}}}) {
    const PartPose pose = SamplePart(body, c.time);
    EXPECT_FLOAT_EQ(pose.position.x, c.position.x) << c.time;
    EXPECT_FLOAT_EQ(pose.position.y, c.position.y) << c.time;
    EXPECT_FLOAT_EQ(pose.rotation, c.rotation) << c.time;
    EXPECT_FLOAT_EQ(pose.alpha, 1) << "no alpha track: the rest alpha";
    const PartPose eyePose = SamplePart(eye, c.time);
    EXPECT_FLOAT_EQ(eyePose.alpha, c.eyeAlpha) << c.time;
    EXPECT_FLOAT_EQ(eyePose.scale.x, c.eyeScale.x) << c.time;
    EXPECT_FLOAT_EQ(eyePose.position.x, 4) << "no position track: the rest position";
  }
}

// The end of a cycle already counts as the start of the next, so 2 folds to 0, and 5.25 drops two
// whole cycles to give 1.25. Negative time is held at 0, not wrapped to 1.
TEST(SkeletalAnimationTest, TimeLoopsOverTheDuration) {
  EXPECT_FLOAT_EQ(LoopTime(0.5, 2), 0.5f);
  EXPECT_FLOAT_EQ(LoopTime(2, 2), 0);
  EXPECT_FLOAT_EQ(LoopTime(5.25, 2), 1.25f);
  EXPECT_FLOAT_EQ(LoopTime(-1, 2), 0);
}

TEST(SkeletalAnimationTest, FaultyFilesAreRefusedWithTheReason) {
  struct Case {
    const char* json;
    const char* reason;
  };
  // A reason is looked for as part of the message, so the wording around it may change. The second
  // file has both a zero duration and no parts, and its message must still mention the duration.
  const Case cases[] = {
      {R"([])", "JSON object"},
      {R"({"duration": 0, "parts": []})", "duration"},
      {R"({"duration": 1, "parts": []})", "parts"},
      {R"({"duration": 1, "parts": [{"name": "A", "sprite": "s"}]})", "size"},
      {R"({"duration": 1, "parts": [{"name": "A", "sprite": "s", "size": [1, 1], "parent": "B"}]})", "parent"},
      {R"({"duration": 1, "parts": [{"name": "A", "sprite": "s", "size": [1, 1]}, {"name": "A", "sprite": "s", "size": [1, 1]}]})", "twice"},
      {R"({"duration": 1, "parts": [{"name": "A", "sprite": "s", "size": [1, 1], "keys": {"alpha": [[0.5, 1], [0.2, 0]]}}]})", "increase"},
      {R"({"duration": 1, "parts": [{"name": "A", "sprite": "s", "size": [1, 1], "keys": {"alpha": [[2, 1]]}}]})", "within"},
      {R"({"duration": 1, "parts": [{"name": "A", "sprite": "s", "size": [1, 1], "keys": {"wobble": [[0, 1]]}}]})", "unknown track"},
      {R"({"duration": 1, "parts": [{"name": "A", "sprite": "s", "size": [1, 1], "keys": {"position": [[0, 1]]}}]})", "[time, value]"},
  };
  for (const Case& c : cases) {
    const auto parsed = ParseSkeletalAnimation(c.json, "File");
    ASSERT_FALSE(parsed.ok()) << c.json;
    EXPECT_NE(parsed.error().message.find(c.reason), std::string::npos) << parsed.error().message;
  }
}

TEST(SkeletonAnimationTest, PartsBecomeChildPicturesPosedEveryFrameAndLooped) {
  Harness files;  // its data folder holds the test's own assets
  const auto assets = files.DataDir() / "assets";
  std::filesystem::create_directories(assets / "Anim");
  std::ofstream(assets / "Anim" / "Bounce.json") << kBounce;
  // Frames of 0.25 s divide the advances of 1, 2 and 0.5 s evenly and are exact in binary, so the
  // summed time carries no rounding error.
  Harness withAssets({.name = "anim", .frameStep = 0.25, .assetDir = assets});
  DeviceScope scope(withAssets.device());
  GameObject& holder = withAssets.device().GetWorld().Create("Holder");
  auto& animation = holder.AddComponent<SkeletonAnimation>();
  ASSERT_TRUE(animation.Play("Anim/Bounce"));
  GameObject* body = holder.Find("Body");
  GameObject* eye = holder.Find("Body/Eye");
  ASSERT_TRUE(body && eye) << "a part hangs from its parent";
  Image* eyeImage = eye->GetComponent<Image>();
  ASSERT_NE(eyeImage, nullptr);
  EXPECT_EQ(eyeImage->sprite, "Eye");

  withAssets.Advance(1.0);  // the middle of the cycle
  EXPECT_FLOAT_EQ(body->Rect().anchoredPosition.x, 10);
  EXPECT_FLOAT_EQ(body->Rect().localRotation, 45);
  EXPECT_FLOAT_EQ(eyeImage->color.a, 0);
  withAssets.Advance(2.0);  // one whole cycle later: the same pose
  EXPECT_FLOAT_EQ(body->Rect().anchoredPosition.x, 10);
  EXPECT_FLOAT_EQ(eyeImage->color.a, 0);
  // 3.5 s in all folds to 1.5 s, where y is halfway back from 20 to 0.
  withAssets.Advance(0.5);
  EXPECT_FLOAT_EQ(body->Rect().anchoredPosition.y, 10);

  // Play stops the old animation before it loads the new one, so a failed load still removes the
  // old parts.
  EXPECT_FALSE(animation.Play("Anim/Missing"));
  withAssets.Step();
  EXPECT_EQ(holder.Find("Body"), nullptr) << "what played before is gone";
}

}  // namespace
}  // namespace engine
