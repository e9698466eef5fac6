/*
 * Checks toggle groups through real taps on a laid-out canvas. ShowGroup builds a row of three
 * toggles from a generated template and records each later change as a name with "+" or "-", so
 * the tests can compare both the selection and the order of notices.
 */
#include "engine/ui/Toggle.h"

#include <gtest/gtest.h>

#include "engine/ui/UiTestSupport.h"

namespace engine {
namespace {

class ToggleTest : public uitest::CanvasTest {
 protected:
  // Three toggles in a row at x = -200, 0, 200, each with a "Check" mark.
  GameObject& ShowGroup(bool allowSwitchOff, int initiallyOn) {
    std::string toggles;
    for (int i = 0; i < 3; ++i) {
      // Positions come out as -200, 0 and 200 for i = 0, 1, 2. An initiallyOn of -1 matches no
      // index, so all three are written as off.
      toggles += std::string(i ? "," : "") + R"({"name": "Option)" + std::to_string(i) + R"(", "rect": {"anchoredPosition": [)" +
                 std::to_string(-200 + 200 * i) + R"(, 0]}, "components": {"Image": {}, "Toggle": {"graphic": "Check", "isOn": )" +
                 (i == initiallyOn ? "true" : "false") + R"(}}, "children": [{"name": "Check", "components": {"Image": {}}}]})";
    }
    GameObject& screen = Show(R"({"name": "Options", "rect": {"stretch": true}, "components": {"ToggleGroup": {"allowSwitchOff": )" +
                              std::string(allowSwitchOff ? "true" : "false") + R"(}}, "children": [)" + toggles + "]}");
    group = &uitest::ComponentAt<ToggleGroup>(screen);
    // Show has already stepped the device, so changes made while the screen started are not
    // recorded.
    for (Toggle* toggle : group->Toggles()) {
      toggle->AddValueChangedListener([this, toggle](bool on) { changes.push_back(toggle->gameObject().Name() + (on ? "+" : "-")); });
    }
    return screen;
  }
  // The index must be that of an existing toggle, since group->At gives null past the end.
  bool CheckShown(int index) { return uitest::ObjectAt(group->At(static_cast<std::size_t>(index))->gameObject(), "Check").ActiveSelf(); }

  ToggleGroup* group = nullptr;
  std::vector<std::string> changes;
};

TEST_F(ToggleTest, TappingAnotherToggleMovesTheSelectionAndTheMark) {
  ShowGroup(false, 1);
  ASSERT_EQ(group->Toggles().size(), 3u);
  EXPECT_EQ(group->ActiveIndex(), 1);
  EXPECT_TRUE(CheckShown(1));
  EXPECT_FALSE(CheckShown(0));

  // The fixture's At turns the offset into screen point (440, 360), the middle of Option0.
  harness.Tap(At(-200, 0));
  EXPECT_EQ(group->ActiveIndex(), 0);
  EXPECT_EQ(group->ActiveToggle(), group->At(0));
  EXPECT_TRUE(CheckShown(0));
  EXPECT_FALSE(CheckShown(1));
  // The toggle losing the selection reports before the one gaining it.
  EXPECT_EQ(changes, (std::vector<std::string>{"Option1-", "Option0+"}));

  // Without switch-off, tapping the toggle that is on leaves it on.
  harness.Tap(At(-200, 0));
  EXPECT_EQ(group->ActiveIndex(), 0);
  EXPECT_EQ(changes.size(), 2u);

  // By index from code.
  EXPECT_TRUE(group->SetOn(2));
  EXPECT_EQ(group->ActiveIndex(), 2);
  // Valid indexes are 0 to 2; a failed SetOn must leave the selection alone.
  EXPECT_FALSE(group->SetOn(3));
  EXPECT_EQ(group->ActiveIndex(), 2);
}

TEST_F(ToggleTest, AGroupThatAllowsSwitchOffCanBeEmptyAndOneThatDoesNotStartsWithOneOn) {
  ShowGroup(true, -1);
  EXPECT_EQ(group->ActiveIndex(), -1);
  EXPECT_FALSE(group->AnyTogglesOn());
  harness.Tap(At(200, 0));
  EXPECT_EQ(group->ActiveIndex(), 2);
  harness.Tap(At(200, 0));
  EXPECT_EQ(group->ActiveIndex(), -1);
  EXPECT_FALSE(CheckShown(2));

  // From here group points to a destroyed object until ShowGroup assigns the new one.
  world.DestroyImmediate(canvas.Child(0));
  changes.clear();
  ShowGroup(false, -1);
  // No toggle was on in the template; the group turned on the first when it started.
  EXPECT_EQ(group->ActiveIndex(), 0);
}

TEST_F(ToggleTest, ANonInteractableToggleIgnoresTaps) {
  // Switch-off is allowed so that Option0 starts off; otherwise the group would turn it on by
  // itself and the check would say nothing about the tap.
  ShowGroup(true, -1);
  group->At(0)->interactable = false;
  harness.Tap(At(-200, 0));
  EXPECT_FALSE(group->At(0)->IsOn());
}

}  // namespace
}  // namespace engine
