/*
 * Tells the scene manager how to build the app's scenes and supplies the builders of the start and
 * menu scenes. Both builders call BuildUiRoot before placing a screen, because the canvas and the
 * screen stack must exist by then.
 */
#include "shell/menu/Scenes.h"

#include "engine/core/Device.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TemplateLibrary.h"
#include "shell/menu/MainMenuUI.h"
#include "shell/menu/MenuComponents.h"
#include "shell/menu/StartSceneLoader.h"
#include "shell/menu/TitleBarUI.h"
#include "shell/screens/ScreenManager.h"

namespace quorrel {

namespace {
constexpr const char* kCanvasName = "CanvasUIRoot";
constexpr const char* kStartSceneTemplate = "Prefabs/UI/StartSceneUI";
}  // namespace

// The order of the calls fixes the scene indexes, start at 0 and menu at 1, so a scene registered
// ahead of them would shift both. Without a table builder the table scene stays unregistered.
void RegisterScenes(engine::SceneManager& scenes, TableSceneBuilder buildTable) {
  RegisterMenuComponents();
  scenes.Register(kStartScene, BuildStartScene);
  scenes.Register(kMenuScene, BuildMenuScene);
  if (buildTable) scenes.Register(kTableScene, std::move(buildTable));
}

engine::GameObject& BuildUiRoot(engine::World& world) {
  // The stack and the canvas are looked up separately, so a world that already has one of them
  // gains just the other.
  if (!world.Find("ScreenManager")) world.Create("ScreenManager").AddComponent<ScreenManager>();
  if (engine::GameObject* canvas = world.Find(kCanvasName)) return *canvas;
  engine::GameObject& canvas = world.Create(kCanvasName);
  canvas.AddComponent<engine::Canvas>();
  return canvas;
}

void BuildStartScene(engine::World& world) {
  BuildUiRoot(world);
  auto placed = engine::TemplateLibrary::Of(engine::CurrentDevice()).InstantiateUnder(kStartSceneTemplate, kCanvasName);
  if (!placed) engine::DeviceLog().Error(placed.error().message);  // the loader runs without its picture
  world.Create("StartSceneLoader").AddComponent<StartSceneLoader>();
}

void BuildMenuScene(engine::World& world) {
  BuildUiRoot(world);
  MainMenuUI::ShowUI();
  // Already there for the scene's first drawn frame; the menu's start finds it open.
  TitleBarUI::ShowUI();
}

}  // namespace quorrel
