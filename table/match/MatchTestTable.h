#pragma once
// A headless table for match tests: the real "game4" scene with the real popups, on a virtual
// clock, and helpers to watch and drive it.
#include <string>

#include "engine/testing/Harness.h"
#include "shell/screens/PopupUI.h"
#include "shell/screens/ScreenComponents.h"
#include "table/cards/PseudoRandom.h"
#include "table/match/GameController.h"
#include "table/match/MatchSettings.h"
#include "table/players/Player.h"
#include "table/scene/TableScene.h"

namespace quorrel::testing {

class MatchTable {
 public:
  MatchTable() {
    RegisterScreenComponents();
    harness.device().Scenes().Register(kTableSceneName, [](engine::World& world) { BuildTableScene(world); });
    MatchSettings::Current().AllowPause = true;
  }

  void Start(std::int32_t seed) {
    PseudoRandom::SetSeed(seed);
    harness.device().Scenes().LoadScene(kTableSceneName);
    harness.Step();
  }

  GameController& Controller() { return *GameController::Instance(); }
  Player& Seat(int seat) { return *Controller().players[static_cast<std::size_t>(seat)]; }
  bool LocalAwaits(TurnPhase phase) {
    auto* controller = GameController::Instance();
    return controller && controller->PlayerIndex == 0 && controller->phase == phase;
  }
  // The title of the popup on screen, or empty.
  std::string PopupTitle() {
    PopupUI* popup = PopupUI::Instance();
    return popup && popup->titleText && !popup->IsClosing() ? popup->titleText->text : "";
  }
  bool RunUntil(const std::function<bool()>& condition, double seconds = 60) {
    return harness.RunUntil(condition, seconds);
  }

  engine::Harness harness{{.name = "match", .frameStep = 1.0 / 30}};
  engine::DeviceScope scope{harness.device()};
};

}  // namespace quorrel::testing
