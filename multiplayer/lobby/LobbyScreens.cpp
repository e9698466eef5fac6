/*
 * Connects the lobby to the rest of the game at start-up. Component types are registered once for
 * the process, while openers, match hooks and the scene listener are set up for the device given.
 * Afterwards the menu reaches a lobby screen through its opener, and the table reaches the online
 * match through the hooks, so neither calls the lobby classes directly.
 */
#include "multiplayer/lobby/LobbyScreens.h"

#include <algorithm>
#include <memory>
#include <mutex>

#include "engine/core/Device.h"
#include "engine/ui/TemplateComponents.h"
#include "multiplayer/lobby/InviteConfirmation.h"
#include "multiplayer/lobby/MultiplayerCustomRoomCardPopup.h"
#include "multiplayer/lobby/MultiplayerCustomRoomUI.h"
#include "multiplayer/lobby/MultiplayerInvitedUI.h"
#include "multiplayer/lobby/MultiplayerJoiningUI.h"
#include "multiplayer/lobby/MultiplayerTeamUI.h"
#include "multiplayer/matchmaking/MatchSearchController.h"
#include "multiplayer/playagain/PlayAgainUI.h"
#include "multiplayer/profiles/GamePlayProfileHandler.h"
#include "multiplayer/sync/ControllerMatchSync.h"
#include "multiplayer/sync/MultiplayerDataController.h"
#include "shell/match/MatchScreenHooks.h"
#include "shell/menu/ScreenOpeners.h"
#include "shell/screens/ScreenComponents.h"
#include "table/scene/TableScene.h"

namespace quorrel {

namespace {

void RegisterLobbyComponents() {
  RegisterScreenComponents();
  // Several devices can run in one process, as in the lobby tests, but these registrations are
  // shared by them all and so are made once.
  static std::once_flag once;
  std::call_once(once, [] {
    engine::TemplateComponents::Register<MultiplayerJoiningUI>("MultiplayerJoiningUI");
    engine::TemplateComponents::Register<MultiplayerInvitedUI>("MultiplayerInvitedUI");
    engine::TemplateComponents::Register<MultiplayerCustomRoomUI>("MultiplayerCustomRoomUI");
    engine::TemplateComponents::Register<MultiplayerTeamUI>("MultiplayerTeamUI");
    engine::TemplateComponents::Register<MultiplayerCustomRoomCardPopup>("MultiplayerCustomRoomCardPopup");
    engine::TemplateComponents::Register<PlayAgainUI>("PlayAgainUI");
  });
}

// Registers with the openers of the current device, so the caller has to hold a scope on it.
void RegisterOpeners() {
  ScreenOpeners& openers = ScreenOpeners::Current();
  openers.Register(ScreenOpeners::kRandomRoom, [](const ScreenRequest& request) {
    MultiplayerJoiningUI* screen = MultiplayerJoiningUI::ShowUI();
    if (!screen) return;
    // Set before the search begins, so the callback is in place however soon a match is found.
    screen->SetConfirmCallBack(request.onConfirm);
    screen->Search().JoinRandomRoom();
  });
  openers.Register(ScreenOpeners::kTeamPairing, [](const ScreenRequest& request) {
    if (MultiplayerTeamUI* screen = MultiplayerTeamUI::ShowUI()) {
      screen->SetConfirmCallBack(request.onConfirm);
      // The request's argument carries the event challenge the team screen is opened for.
      screen->SetEventChallenge(request.argument);
    }
  });
  openers.Register(ScreenOpeners::kRoomCard, [](const ScreenRequest& request) {
    if (auto* popup = MultiplayerCustomRoomCardPopup::ShowUI()) popup->SetOnSuccessCallback(request.onConfirm);
  });
  openers.Register(ScreenOpeners::kCustomRoom, [](const ScreenRequest& request) {
    if (MultiplayerCustomRoomUI* screen = MultiplayerCustomRoomUI::ShowUI()) screen->SetConfirmCallBack(request.onConfirm);
  });
}

// The hooks look the match data up at each call and do not hold on to it, so they do nothing, or
// answer false, while there is none. The caller's scope has to be open, as MatchSync::Install is
// given no device.
void InstallMatchHooks(engine::Device& device) {
  // The table asks the match data whether a match is online; offline it plays on its own.
  MatchSync::Install(std::make_unique<ControllerMatchSync>());
  MatchScreenHooks& hooks = device.Static<MatchScreenHooks>();
  hooks.askForPlayAgain = [] {
    if (MultiplayerDataController* match = MultiplayerDataController::Instance()) match->AskForPlayAgain();
  };
  hooks.hasAskedForPlayAgain = [](int seat) {
    const MultiplayerDataController* match = MultiplayerDataController::Instance();
    if (!match) return false;
    // The seat is compared with localIndex and not with the place in the list, as the two can
    // differ: in the custom room test ben is entry 2, while Seat2 on his own table shows the host.
    return std::any_of(match->OnlinePlayers.begin(), match->OnlinePlayers.end(), [seat](const OnlinePlayerData& data) {
      return data.localIndex == seat && data.hasAskedForPlayAgain;
    });
  };
  hooks.openRematchScreen = [] { (void)PlayAgainUI::ShowUI(); };
  hooks.resetMatchProfiles = [] { GamePlayProfileHandler::Reset(); };
  // Leaving a match gives the room up, so the others see the player go.
  hooks.disconnect = [] {
    if (MultiplayerDataController* match = MultiplayerDataController::Instance()) match->Disconnect();
  };
  // Every table shows its seats' profiles.
  device.Scenes().AddLoadListener([](const std::string& scene) {
    // The listener hears every scene load, and only the table has seats to fill.
    if (scene != kTableSceneName) return;
    engine::GameObject* table = engine::CurrentDevice().GetWorld().FindDeep("TablePanel");
    // The test for an existing handler keeps it to one for each table panel.
    if (table && !table->GetComponent<GamePlayProfileHandler>()) table->AddComponent<GamePlayProfileHandler>();
  });
}

}  // namespace

// Component types come first, so they are known before an opener can show a screen.
// InstallInviteConfirmation opens a scope of its own; the last two steps depend on the one opened
// here.
void InstallLobbyScreens(engine::Device& device) {
  RegisterLobbyComponents();
  InstallInviteConfirmation(device);
  engine::DeviceScope scope(device);
  RegisterOpeners();
  InstallMatchHooks(device);
}

}  // namespace quorrel
