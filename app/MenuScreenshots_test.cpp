// The menu's screens at the supported sizes: the options screen with its sound settings, and a
// held button.
#include "app/testing/ScreenShooter.h"
#include "shell/menu/OptionsUI.h"

namespace quorrel {
namespace {

class MenuScreenshots : public testing::ScreenShooter {};

TEST_P(MenuScreenshots, TheOptionsScreen) {
  OpenMenu();
  Shoot("menu");
  ASSERT_TRUE(TapWhenShown("Options"));
  harness.Advance(0.5);
  Shoot("options");
}

TEST_P(MenuScreenshots, AHeldButtonIsDarkerThanWhenIdle) {
  OpenMenu();
  engine::GameObject* button = harness.Find("SinglePlayer");
  ASSERT_NE(button, nullptr);
  engine::Vec2 corners[4];
  button->Rect().WorldCorners(corners);
  const engine::Vec2 probe = corners[0] + (corners[2] - corners[0]) * engine::Vec2{0.08f, 0.3f};  // off the label
  Shoot("button_idle");
  const SDL_Color idle = At(probe);
  harness.Press(engine::Harness::CentreOf(*button));
  harness.Step();
  Shoot("button_pressed");
  const SDL_Color held = At(probe);
  EXPECT_LT(held.g + 30, idle.g) << "held: rgb(" << int{held.r} << "," << int{held.g} << "," << int{held.b} << ")";
  harness.Release(engine::Harness::CentreOf(*button));
  harness.Step();
}

INSTANTIATE_TEST_SUITE_P(Sizes, MenuScreenshots, ::testing::ValuesIn(testing::kShotSizes), testing::SizeName);

}  // namespace
}  // namespace quorrel
