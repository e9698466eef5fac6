#pragma once
// Starts the app on a headless device as a returning player does: past the first-launch screens,
// straight to the main menu.
#include "app/GameSetup.h"
#include "engine/testing/Harness.h"
#include "shell/menu/MainMenuUI.h"

namespace quorrel::testing {

// On a device that is set up and current. True once the menu shows and `settle` more seconds have
// passed, enough for its entrance to end.
[[nodiscard]] inline bool OpenMainMenu(engine::Harness& harness, double settle = 0.5) {
  harness.device().Settings().SetInt(MainMenuUI::kFirstTimeLaunchKey, 1);
  StartGame(harness.device(), "start");
  if (!harness.RunUntil([&] { return harness.Find("SinglePlayer") != nullptr; }, 10)) return false;
  harness.Advance(settle);
  return true;
}

}  // namespace quorrel::testing
