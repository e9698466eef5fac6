#include "multiplayer/lobby/LobbyScreens.h"

#include <mutex>

#include "engine/core/Device.h"
#include "engine/ui/TemplateComponents.h"
#include "multiplayer/lobby/InviteConfirmation.h"
#include "multiplayer/lobby/MultiplayerInvitedUI.h"
#include "multiplayer/lobby/MultiplayerJoiningUI.h"
#include "multiplayer/matchmaking/MatchSearchController.h"
#include "shell/menu/ScreenOpeners.h"
#include "shell/screens/ScreenComponents.h"

namespace quorrel {

namespace {

void RegisterLobbyComponents() {
  RegisterScreenComponents();
  static std::once_flag once;
  std::call_once(once, [] {
    engine::TemplateComponents::Register<MultiplayerJoiningUI>("MultiplayerJoiningUI");
    engine::TemplateComponents::Register<MultiplayerInvitedUI>("MultiplayerInvitedUI");
  });
}

void RegisterOpeners() {
  ScreenOpeners& openers = ScreenOpeners::Current();
  openers.Register(ScreenOpeners::kRandomRoom, [](const ScreenRequest& request) {
    MultiplayerJoiningUI* screen = MultiplayerJoiningUI::ShowUI();
    if (!screen) return;
    screen->SetConfirmCallBack(request.onConfirm);
    screen->Search().JoinRandomRoom();
  });
}

}  // namespace

void InstallLobbyScreens(engine::Device& device) {
  RegisterLobbyComponents();
  InstallInviteConfirmation(device);
  engine::DeviceScope scope(device);
  RegisterOpeners();
}

}  // namespace quorrel
