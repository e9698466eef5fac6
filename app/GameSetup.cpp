#include "app/GameSetup.h"

#include "engine/core/Device.h"
#include "engine/ui/CanvasLayout.h"
#include "shell/screens/ScreenComponents.h"
#include "table/scene/TableScene.h"

namespace quorrel {

void SetUpDevice(engine::Device& device) {
  engine::InstallUiSystems(device);
  RegisterScreenComponents();
  device.Scenes().Register(kTableSceneName, [](engine::World& world) { BuildTableScene(world); });
}

}  // namespace quorrel
