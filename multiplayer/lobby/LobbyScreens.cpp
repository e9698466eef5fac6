#include "multiplayer/lobby/LobbyScreens.h"

#include <mutex>

#include "engine/core/Device.h"
#include "engine/ui/TemplateComponents.h"
#include "multiplayer/lobby/MultiplayerJoiningUI.h"
#include "multiplayer/matchmaking/MatchSearchController.h"
#include "shell/menu/ScreenOpeners.h"
#include "shell/screens/ScreenComponents.h"

namespace quorrel {

void InstallLobbyScreens(engine::Device& device) {
  RegisterScreenComponents();
  static std::once_flag once;
  std::call_once(once, [] { engine::TemplateComponents::Register<MultiplayerJoiningUI>("MultiplayerJoiningUI"); });
  engine::DeviceScope scope(device);
  ScreenOpeners::Current().Register(ScreenOpeners::kRandomRoom, [](const ScreenRequest& request) {
    MultiplayerJoiningUI* screen = MultiplayerJoiningUI::ShowUI();
    if (!screen) return;
    screen->SetConfirmCallBack(request.onConfirm);
    screen->Search().JoinRandomRoom();
  });
}

}  // namespace quorrel
