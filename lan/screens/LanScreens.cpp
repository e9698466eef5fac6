/*
 * Sets a device up for the local-network screens: component types go into the template registry,
 * then the host-loss notice and the menu's opener are attached to that device. The opener passes
 * the menu's confirm callback on to the mode selection.
 */
#include "lan/screens/LanScreens.h"

#include <mutex>

#include "engine/core/Device.h"
#include "engine/ui/TemplateComponents.h"
#include "lan/screens/HostLostNotice.h"
#include "lan/screens/HostedRoomElement.h"
#include "lan/screens/LocalMultiplayerModeSelection.h"
#include "lan/screens/LocalMultiplayerRoomHost.h"
#include "lan/screens/LocalMultiplayerRoomSearch.h"
#include "shell/menu/ScreenOpeners.h"
#include "shell/screens/ScreenComponents.h"

namespace quorrel {

void InstallLanScreens(engine::Device& device) {
  RegisterScreenComponents();
  static std::once_flag once;
  // The template registrations are shared by the process and made once, however many devices are
  // installed.
  std::call_once(once, [] {
    engine::TemplateComponents::Register<LocalMultiplayerModeSelection>("LocalMultiplayerModeSelection");
    engine::TemplateComponents::Register<LocalMultiplayerRoomHost>("LocalMultiplayerRoomHost");
    engine::TemplateComponents::Register<LocalMultiplayerRoomSearch>("LocalMultiplayerRoomSearch");
    engine::TemplateComponents::Register<HostedRoomElement>("HostedRoomElement");
  });
  // FollowHostLoss and ScreenOpeners::Current act on the current device, so the scope must be open
  // before them.
  engine::DeviceScope scope(device);
  FollowHostLoss();
  ScreenOpeners::Current().Register(ScreenOpeners::kLanModeSelection, [](const ScreenRequest& request) {
    if (LocalMultiplayerModeSelection* screen = LocalMultiplayerModeSelection::ShowUI()) {
      screen->SetConfirmCallBack(request.onConfirm);
    }
  });
}

}  // namespace quorrel
