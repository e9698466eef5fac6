/*
 * Checks the factor's arithmetic directly, then its use on a real panel.
 */
#include "shell/screens/UIScaler.h"

#include <gtest/gtest.h>

#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"

namespace quorrel {
namespace {

TEST(UIScalerTest, FitsThePanelByItsTighterSideWithAMargin) {
  // Height is tighter here, 0.8 against 1.28; in the next case width is, 0.8 against 2.4.
  EXPECT_FLOAT_EQ(UIScaler::Factor(1280, 720, 900, 1000), 0.95f * 720 / 900);
  EXPECT_FLOAT_EQ(UIScaler::Factor(1280, 720, 300, 1600), 0.95f * 1280 / 1600);
  EXPECT_FLOAT_EQ(UIScaler::Factor(1280, 720, 0, 1600), 1);  // an empty panel is left alone
}

TEST(UIScalerTest, ScalesThePanelOnceWhenItStarts) {
  engine::Harness harness;
  engine::DeviceScope scope(harness.device());
  auto& canvas = harness.CreateCanvas();
  auto& panel = harness.device().GetWorld().Create("Panel", &canvas);
  panel.Rect().SetSize({1000, 900});
  panel.AddComponent<UIScaler>();
  // Several frames, so a factor applied on each of them would show. baseWidth stays 0 and becomes
  // the panel's 1000.
  harness.Step(3);
  EXPECT_FLOAT_EQ(panel.Rect().localScale.x, 0.95f * 720 / 900);
}

}  // namespace
}  // namespace quorrel
