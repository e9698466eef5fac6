/*
 * Tests safe area placement, IsVisibleOnScreen and BindButtons on a canvas built from JSON
 * templates. The fixture supplies the world, the canvas and simulated taps.
 */
#include "engine/ui/CanvasLayout.h"

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTestSupport.h"

namespace engine {
namespace {

class CanvasLayoutTest : public uitest::CanvasTest {};

TEST_F(CanvasLayoutTest, ASafeAreaPanelKeepsClearOfTheInsetsAtAnyCanvasScale) {
  world.SetScreenSize({2560, 1440});  // canvas scale 2
  world.SetSafeAreaInsets({.left = 100, .right = 60, .top = 0, .bottom = 40});
  GameObject& panel = Show(R"({"name": "Panel", "components": {"SafeArea": {}}})");
  Vec2 corners[4];
  panel.Rect().WorldCorners(corners);
  // Insets and world corners are both in screen pixels, so the scale of 2 must not show in the
  // result. Corner 0 is the bottom left at (100, 40); corner 2 is the top right at (2500, 1440),
  // as the top inset is 0.
  EXPECT_FLOAT_EQ(corners[0].x, 100);
  EXPECT_FLOAT_EQ(corners[0].y, 40);
  EXPECT_FLOAT_EQ(corners[2].x, 2560 - 60);
  EXPECT_FLOAT_EQ(corners[2].y, 1440);
}

TEST_F(CanvasLayoutTest, VisibleOnScreenNeedsActivityOpacityAndAPlaceOnTheScreen) {
  GameObject& screen = Show(R"({"name": "Screen", "components": {"CanvasGroup": {}}, "children": [
    {"name": "Label"}, {"name": "OffScreen", "rect": {"anchoredPosition": [2000, 0]}}]})");
  GameObject& label = uitest::ObjectAt(screen, "Label");
  EXPECT_TRUE(IsVisibleOnScreen(label));
  EXPECT_FALSE(IsVisibleOnScreen(uitest::ObjectAt(screen, "OffScreen")));
  uitest::ComponentAt<CanvasGroup>(screen).alpha = 0;
  EXPECT_FALSE(IsVisibleOnScreen(label));
  // Made visible again first, so that the last check can fail only because the screen is inactive.
  uitest::ComponentAt<CanvasGroup>(screen).alpha = 0.5f;
  screen.SetActive(false);
  EXPECT_FALSE(IsVisibleOnScreen(label));
}

TEST_F(CanvasLayoutTest, OneHandlerHearsEveryButtonOfAScreenByNameUnlessTheGroupBlocksIt) {
  // The Image gives each button a graphic for the pointer to hit.
  GameObject& popup = Show(R"({"name": "Popup", "rect": {"stretch": true}, "components": {"CanvasGroup": {}}, "children": [
    {"name": "Yes", "rect": {"anchoredPosition": [-100, 0]}, "components": {"Image": {}, "Button": {}}},
    {"name": "No", "rect": {"anchoredPosition": [100, 0]}, "components": {"Image": {}, "Button": {}}}]})");
  std::vector<std::string> clicks, presses;
  EXPECT_EQ(BindButtons(popup, [&](GameObject& control) { clicks.push_back(control.Name()); },
                        [&](GameObject& control) { presses.push_back(control.Name()); }),
            2u);
  // "No" is tapped first, against the child order, so the recorded names must come from the tapped
  // control and not from its place in the list.
  harness.Tap(At(100, 0));
  harness.Tap(At(-100, 0));
  EXPECT_EQ(clicks, (std::vector<std::string>{"No", "Yes"}));
  EXPECT_EQ(presses, clicks);

  uitest::ComponentAt<CanvasGroup>(popup).interactable = false;
  // The same spot that counted before now adds nothing, so the size stays 2.
  harness.Tap(At(100, 0));
  EXPECT_EQ(clicks.size(), 2u);
  EXPECT_FALSE(uitest::ComponentAt<Button>(popup, "No").IsInteractable());
}

}  // namespace
}  // namespace engine
