/*
 * Checks which element receives a press and a click, and how the canvas scales, using a harness
 * with real buttons. MakeButton creates 100x100 buttons that log their names in clicks and
 * presses; positions are offsets from the canvas centre, which is at (640, 360) on the default
 * screen.
 */
#include "engine/ui/PointerInput.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace engine {
namespace {

class PointerInputTest : public ::testing::Test {
 protected:
  GameObject& MakeButton(const std::string& name, Vec2 position) {
    auto& object = world.Create(name, &canvas);
    object.Rect().anchoredPosition = position;
    object.Rect().sizeDelta = {100, 100};
    object.AddComponent<Image>();
    auto& button = object.AddComponent<Button>();
    button.AddClickListener([this, name] { clicks.push_back(name); });
    button.AddPressDownListener([this, name] { presses.push_back(name); });
    return object;
  }
  // Declared first because the members below are initialised from it in order.
  Harness harness{{.name = "pointer"}};
  DeviceScope scope{harness.device()};
  World& world = harness.device().GetWorld();
  GameObject& canvas = harness.CreateCanvas();
  std::vector<std::string> clicks, presses;
};

TEST_F(PointerInputTest, TheTopmostElementTakesTheTap) {
  MakeButton("Below", {0, 0});
  MakeButton("Above", {50, 0});
  // "Below" spans x 590 to 690 and "Above" 640 to 740, so the tap lands on the left edge of
  // "Above"; x 600 in the next tap is clear of it.
  ASSERT_TRUE(harness.Tap("Below"));  // its centre lies under "Above"
  EXPECT_EQ(clicks, std::vector<std::string>{"Above"});
  harness.Tap({640 - 40, 360});
  EXPECT_EQ(clicks, (std::vector<std::string>{"Above", "Below"}));
  EXPECT_EQ(presses, clicks);
}

TEST_F(PointerInputTest, AClickNeedsTheReleaseOverThePressedElementAndAnInteractableButton) {
  auto& button = MakeButton("Play", {0, 0});
  harness.Press({640, 360});
  harness.Step();
  // Well outside the button, so there is no click, though the press was logged and the tap still
  // counts as ended.
  harness.Release({900, 600});
  harness.Step();
  EXPECT_TRUE(clicks.empty());
  EXPECT_EQ(presses.size(), 1u);
  EXPECT_TRUE(PointerInput::Of(harness.device()).TapEndedThisFrame());
  auto* control = button.GetComponent<Button>();
  ASSERT_NE(control, nullptr);
  control->interactable = false;
  harness.Tap("Play");
  EXPECT_TRUE(clicks.empty());
}

// Closes its element as soon as the pointer lifts, and lets the test put something in its place.
struct ClosesOnRelease : Cloneable<ClosesOnRelease>, PointerHandler {
  std::function<void()> replace;
  void OnPointerUp(const PointerEvent&) override {
    // Copied to a local because destroying the object frees this component and its replace member
    // with it.
    const auto then = replace;
    gameObject().GetWorld().DestroyImmediate(&gameObject());
    then();
  }
};

TEST_F(PointerInputTest, AnElementClosedOnReleaseIsNotClickedNorIsWhatTakesItsPlace) {
  auto& closing = world.Create("Closing", &canvas);
  closing.Rect().sizeDelta = {100, 100};
  closing.AddComponent<Image>();
  closing.AddComponent<ClosesOnRelease>().replace = [this] { MakeButton("Replacement", {0, 0}); };
  // The replacement covers the same point, so a hit test after the release finds it; it must still
  // get no click.
  harness.Tap({640, 360});
  EXPECT_TRUE(clicks.empty()) << "the replacement was never pressed";
  EXPECT_NE(world.Find("CanvasUIRoot/Replacement"), nullptr);
}

TEST_F(PointerInputTest, CanvasScalesToTheScreen) {
  world.SetScreenSize({2560, 1440});
  // After this step the canvas uses the new screen size. Twice the width and height doubles the
  // scale, so 100 units from the centre become 200 pixels.
  harness.Step();
  auto& play = MakeButton("Play", {100, 0});
  const Vec2 centre = Harness::CentreOf(play);
  EXPECT_FLOAT_EQ(centre.x, 1280 + 200);
  EXPECT_FLOAT_EQ(centre.y, 720);
}

}  // namespace
}  // namespace engine
