// The play-direction arrow turns at a steady speed through a fixed set of angles, so that once it
// has come round the renderer draws it from drawings it keeps instead of turning the picture again.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/OffscreenTarget.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Image.h"
#include "table/timer/PlayDirectionHandler.h"

namespace quorrel {
namespace {

TEST(PlayDirectionArrowTest, OnceRoundTheArrowIsDrawnFromKeptDrawings) {
  engine::Harness harness{{.name = "arrow", .frameStep = 1.0 / 60.0}};
  engine::DeviceScope scope(harness.device());
  auto& world = harness.device().GetWorld();
  world.SetScreenSize({640, 480});
  auto& canvas = harness.CreateCanvas();
  auto& arrows = world.Create("Direction", &canvas);
  arrows.Rect().sizeDelta = {420, 420};
  auto& arrow = world.Create("ArrowForward", &arrows);
  arrow.Rect().sizeDelta = {420, 420};
  auto& image = arrow.AddComponent<engine::Image>();
  image.sprite = "UI/Arrow";
  image.color = {1, 1, 1, 0.1f};
  auto& handler = arrows.AddComponent<PlayDirectionHandler>();
  handler.indicators[1] = &arrow;

  auto target = engine::OffscreenTarget::Create(640, 480, harness.device().GetResources(), harness.device().GetLog());
  ASSERT_TRUE(target) << target.error().message;
  const auto frames = [&](double seconds) {
    for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
      harness.Step();
      const float steps = arrow.Rect().localRotation / PlayDirectionHandler::kDrawnAngleStep;
      ASSERT_EQ(steps, std::round(steps)) << "drawn at " << arrow.Rect().localRotation << " degrees";
      target.value()->Draw(world);
    }
  };
  frames(360.0 / 60.0 + 0.5);  // one turn at the arrow's speed
  const auto& prepared = target.value()->GetRenderer().Prepared();
  const std::size_t kept = prepared.Size();
  EXPECT_GE(kept, 100u) << "the arrow is drawn from prepared drawings";
  EXPECT_LE(kept, static_cast<std::size_t>(360 / PlayDirectionHandler::kDrawnAngleStep) + 1);
  frames(2);
  EXPECT_EQ(prepared.Size(), kept) << "coming round again prepares nothing new";
}

}  // namespace
}  // namespace quorrel
