#pragma once
// The app's scenes: the start scene that signs the player in (index 0, "start"), the menu scene
// with the main menu (index 1, "menu") and the table scene "game4", whose builder the table code
// supplies.
//
//   RegisterScenes(device.Scenes(), [](engine::World& world) { BuildTableScene(world, AddHud); });
//   device.Scenes().LoadScene(kStartScene);
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"

namespace quorrel {

using TableSceneBuilder = std::function<void(engine::World& world)>;

inline constexpr const char* kStartScene = "start";
inline constexpr const char* kMenuScene = "menu";
inline constexpr const char* kTableScene = "game4";

// Registers the start and menu scenes, in that order, and the table scene when given.
void RegisterScenes(engine::SceneManager& scenes, TableSceneBuilder buildTable = {});

void BuildStartScene(engine::World& world);
void BuildMenuScene(engine::World& world);
// The scene's user-interface canvas "CanvasUIRoot" and its screen stack; existing ones are kept.
engine::GameObject& BuildUiRoot(engine::World& world);

}  // namespace quorrel
