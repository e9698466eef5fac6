/*
 * Makes the given device current, then registers an opener for kProfile that ignores its request
 * and shows ProfileUI.
 */
#include "accounts/screens/ProfileUI.h"
#include "app/PlayerWiring.h"
#include "engine/core/Device.h"
#include "shell/menu/ScreenOpeners.h"

namespace quorrel {

void InstallAccountScreens(engine::Device& device) {
  engine::DeviceScope scope(device);
  ScreenOpeners::Current().Register(ScreenOpeners::kProfile, [](const ScreenRequest&) { (void)ProfileUI::ShowUI(); });
}

}  // namespace quorrel
