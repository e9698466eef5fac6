/*
 * Decorates a freshly built table scene and connects it to the match controller.
 * BuildTableWithMatchScreens hands AddMatchScreens to the table builder; that function places the
 * HUD and gives the controller two callbacks, through which the seats' panels and the result
 * appear. InstallMatchScreens works on the device instead of one scene.
 */
#include "shell/match/MatchScreens.h"

#include <string>

#include "engine/core/Device.h"
#include "engine/ui/TemplateLibrary.h"
#include "shell/emoticons/GameChatEmoticonsHandler.h"
#include "shell/match/GameOverUI.h"
#include "shell/match/HudUI.h"
#include "shell/match/MatchExit.h"
#include "shell/match/MatchScreenComponents.h"
#include "shell/match/MatchScreenHooks.h"
#include "shell/match/TableCosmetics.h"
#include "shell/modes/RulesUI.h"
#include "shell/screens/ScreenManager.h"
#include "table/match/GameController.h"
#include "table/scene/TableScene.h"

namespace quorrel {

void AddMatchScreens(engine::GameObject& canvas) {
  // Registration comes first because the HUD's template finds its components by name.
  RegisterMatchScreenComponents();
  DressTable(canvas);
  engine::World& world = canvas.GetWorld();
  if (!ScreenManager::Instance()) world.Create("ScreenManager", &canvas).AddComponent<ScreenManager>();

  engine::Device& device = engine::CurrentDevice();
  auto placed = engine::TemplateLibrary::Of(device).Instantiate(kHudTemplatePath, &canvas);
  if (!placed) {
    device.GetLog().Error(placed.error().message);  // the match plays on without its HUD
    return;
  }
  HudUI* hud = placed.value()->GetComponentInChildren<HudUI>();
  GameController* controller = canvas.GetComponentInChildren<GameController>();
  // Without a HUD or a controller the callbacks and the chat are left out too.
  if (!hud || !controller) return;
  engine::GameObject* table = canvas.Find("TablePanel");
  // Seat 2, for example, is looked up as "Seat2/Avatar" under the table panel.
  const auto panel = [&](int seat) -> engine::GameObject* {
    return table ? table->Find("Seat" + std::to_string(seat) + "/Avatar") : nullptr;
  };
  hud->bottomPanel = panel(0);
  hud->leftPanel = panel(1);
  hud->topPanel = panel(2);
  hud->rightPanel = panel(3);

  // The controller's callback goes through this reference, so a call after the HUD is gone does
  // nothing.
  engine::Ref<HudUI> hudRef = hud;
  controller->onShowPlayerPanels = [hudRef](bool visible) {
    if (HudUI* alive = hudRef.get()) alive->ShowOrHidePlayerPanels(visible);
  };
  controller->onShowGameOver = [](bool isWin, int points) {
    if (GameOverUI* screen = GameOverUI::ShowUI()) screen->SetData(isWin, points);
  };
  AddMatchChat(canvas);
}

void BuildTableWithMatchScreens(engine::World& world) { BuildTableScene(world, AddMatchScreens); }

void InstallMatchScreens(engine::Device& device) {
  device.Scenes().AddLoadListener([](const std::string&) { RestoreGameTime(); });
  device.Static<MatchScreenHooks>().openRules = [] { (void)RulesUI::ShowUI(); };
}

}  // namespace quorrel
