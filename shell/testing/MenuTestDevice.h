#pragma once
// A headless phone with the app's scenes registered (the table scene only counts its loads) and
// short-hands for reading what the player sees.
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/testing/Harness.h"
#include "engine/ui/Text.h"
#include "shell/menu/MainMenuUI.h"
#include "shell/menu/Scenes.h"

namespace quorrel::testing {

class MenuTestDevice : public ::testing::Test {
 protected:
  MenuTestDevice() {
    RegisterScenes(device().Scenes(), [this](engine::World&) { ++tableLoads; });
  }

  engine::Device& device() { return harness.device(); }
  engine::SettingsStore& settings() { return device().Settings(); }
  const engine::Log& log() { return device().GetLog(); }

  // Opens the menu scene and lets its screens settle. Not the first run unless asked.
  void OpenMenu(bool firstRun = false) {
    if (!firstRun) settings().SetInt(MainMenuUI::kFirstTimeLaunchKey, 1);
    ASSERT_TRUE(device().Scenes().LoadScene(kMenuScene));
    harness.Advance(0.3);
  }

  // Taps a shown control by name and lets fades and slides finish.
  void Press(std::string_view control, double settle = 0.4) {
    ASSERT_TRUE(harness.Tap(control)) << "no shown control named " << control;
    harness.Advance(settle);
  }

  // The usage event was written to the device's local events log.
  bool EventSent(std::string_view name) {
    std::ifstream file(harness.DataDir() / "events.log");
    std::stringstream lines;
    lines << file.rdbuf();
    return lines.str().find(" " + std::string(name) + "\n") != std::string::npos;
  }

  bool IsShown(std::string_view name) { return harness.Find(name) != nullptr; }

  std::string TextOf(std::string_view name) {
    engine::GameObject* object = harness.Find(name);
    const engine::Text* text = object ? object->GetComponent<engine::Text>() : nullptr;
    return text ? text->text : "<no shown text " + std::string(name) + ">";
  }

  int tableLoads = 0;  // before the harness: the scene builder may run until it is gone
  engine::Harness harness{{.name = "menu", .frameStep = 1.0 / 30.0}};
  engine::DeviceScope scope{harness.device()};
};

}  // namespace quorrel::testing
