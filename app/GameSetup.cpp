#include "app/GameSetup.h"

#include "engine/core/Device.h"
#include "engine/ui/CanvasLayout.h"
#include "shell/menu/Scenes.h"
#include "shell/screens/ScreenComponents.h"
#include "shell/sound/SoundComponents.h"
#include "shell/sound/SoundController.h"
#include "table/scene/TableScene.h"

namespace quorrel {

void SetUpDevice(engine::Device& device) {
  engine::InstallUiSystems(device);
  RegisterScreenComponents();
  RegisterSoundComponents();
  RegisterScenes(device.Scenes(), [](engine::World& world) {
    BuildTableScene(world, [&world](engine::GameObject&) { BuildUiRoot(world); });
  });
}

void StartGame(engine::Device& device, const std::string& firstScene) {
  engine::DeviceScope scope(device);
  SoundController::Create();
  device.Scenes().LoadScene(firstScene);
}

}  // namespace quorrel
