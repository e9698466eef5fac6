#pragma once
// The match screens at the table: the HUD over the seats, the game-over screen when the match
// ends, and normal game time whenever a scene loads.
//
//   device.Scenes().Register(kTableSceneName, BuildTableWithMatchScreens);
//   InstallMatchScreens(device);
namespace engine {
class Device;
class GameObject;
class World;
}  // namespace engine

namespace quorrel {

inline constexpr const char* kHudTemplatePath = "Prefabs/UI/HudUI";

// The table's decoration: the screen stack if the scene has none, the HUD with the seats' panels,
// and the controller's calls to show the panels and the game-over screen.
void AddMatchScreens(engine::GameObject& canvas);
// The table scene with its match screens.
void BuildTableWithMatchScreens(engine::World& world);
// Every scene of the device starts with game time at its normal pace, whatever paused it before;
// the pause screen's "Rules" opens the rules screen.
void InstallMatchScreens(engine::Device& device);

}  // namespace quorrel
