#include "engine/ui/Slider.h"

#include <gtest/gtest.h>

#include "engine/ui/UiTestSupport.h"

namespace engine {
namespace {

// A 400-unit slider centred on the screen: its left edge at x = 440, its right at 840.
constexpr const char* kVolume = R"({
  "name": "Volume", "rect": {"sizeDelta": [400, 40]},
  "components": {"Image": {}, "Slider": {"minValue": 0, "maxValue": 10, "value": 5, "fill": "Fill", "handle": "Handle"}},
  "children": [
    {"name": "Fill", "rect": {"anchorMin": [0, 0], "anchorMax": [0.5, 1], "sizeDelta": [0, 0]}, "components": {"Image": {}}},
    {"name": "Handle", "rect": {"sizeDelta": [40, 40]}, "components": {"Image": {}}}
  ]
})";

class SliderTest : public uitest::CanvasTest {
 protected:
  void SetUp() override {
    slider = &uitest::ComponentAt<Slider>(Show(kVolume));
    slider->AddValueChangedListener([this](float value) { heard.push_back(value); });
  }
  Slider* slider = nullptr;
  std::vector<float> heard;
};

TEST_F(SliderTest, DraggingAlongTheSliderSetsTheValueAndMovesFillAndHandle) {
  EXPECT_FLOAT_EQ(slider->Value(), 5);
  harness.Drag(At(0, 0), At(100, 0));  // three quarters of the way
  EXPECT_FLOAT_EQ(slider->Value(), 7.5f);
  EXPECT_FLOAT_EQ(uitest::ObjectAt(slider->gameObject(), "Fill").Rect().anchorMax.x, 0.75f);
  const Vec2 handle = Harness::CentreOf(uitest::ObjectAt(slider->gameObject(), "Handle"));
  EXPECT_FLOAT_EQ(handle.x, At(100, 0).x);

  // Past the end, and off the slider vertically, the drag still steers it, clamped.
  harness.Drag(At(0, 0), At(600, 200));
  EXPECT_FLOAT_EQ(slider->Value(), 10);
  EXPECT_FLOAT_EQ(heard.back(), 10);
}

TEST_F(SliderTest, APressJumpsToThePointAndWholeNumbersRound) {
  slider->wholeNumbers = true;
  harness.Tap(At(-130, 0));  // 70 of 400 units from the left: 1.75
  EXPECT_FLOAT_EQ(slider->Value(), 2);
  slider->SetValue(-3);
  EXPECT_FLOAT_EQ(slider->Value(), 0);
  const std::size_t heardBefore = heard.size();
  slider->SetValue(0);
  EXPECT_EQ(heard.size(), heardBefore);  // no change, no news
  slider->interactable = false;
  harness.Tap(At(100, 0));
  EXPECT_FLOAT_EQ(slider->Value(), 0);
}

}  // namespace
}  // namespace engine
