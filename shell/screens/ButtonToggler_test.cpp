/*
 * Checks that the toggler starts in the state its active picture shows, flips on a click, and
 * ignores clicks while it is not interactable.
 */
#include "shell/screens/ButtonToggler.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"

namespace quorrel {
namespace {

TEST(ButtonTogglerTest, StartsAsItsPicturesShowAndFlipsOnEachPress) {
  engine::Harness harness;
  engine::DeviceScope scope(harness.device());
  engine::World& world = harness.device().GetWorld();
  auto& object = world.Create("Sound");
  // Built inactive, so that the pictures, the button and the callback are all in place before
  // activation.
  object.SetActive(false);
  world.Create("On", &object).SetActive(false);
  world.Create("Off", &object);
  world.Create("Disabled", &object).SetActive(false);
  auto& button = object.AddComponent<engine::Button>();
  auto& toggler = object.AddComponent<ButtonToggler>();
  std::vector<bool> raised;
  toggler.OnToggle = [&raised](bool isOn) { raised.push_back(isOn); };
  object.SetActive(true);
  EXPECT_FALSE(toggler.IsOn());
  button.Click();
  EXPECT_TRUE(toggler.IsOn());
  EXPECT_TRUE(object.Find("On")->ActiveSelf());
  EXPECT_FALSE(object.Find("Off")->ActiveSelf());
  toggler.SetInteractable(false);
  EXPECT_TRUE(object.Find("Disabled")->ActiveSelf());
  button.Click();
  EXPECT_TRUE(toggler.IsOn());
  // One entry: neither the activation nor the click on the disabled control raised the callback.
  EXPECT_EQ(raised, std::vector<bool>{true});
}

}  // namespace
}  // namespace quorrel
