/*
 * Prepares a device in two stages. SetUpDevice registers component types and scenes and installs
 * the hooks and screens; StartGame then creates the sound and the player's services and loads the
 * first scene. SetUpDevice has to come first, because StartGame loads a scene by the name
 * registered there.
 */
#include "app/GameSetup.h"

#include "app/PlayerServicesSetup.h"
#include "app/PlayerWiring.h"
#include "app/RemoteContentWiring.h"
#include "engine/core/Device.h"
#include "engine/ui/CanvasLayout.h"
#include "lan/screens/LanScreens.h"
#include "leaderboards/screens/LeaderboardScreens.h"
#include "multiplayer/lobby/LobbyScreens.h"
#include "shell/match/MatchScreens.h"
#include "shell/replays/ReplayViewer.h"
#include "shell/menu/Scenes.h"
#include "shell/screens/ScreenComponents.h"
#include "shell/sound/SoundComponents.h"
#include "shell/sound/SoundController.h"
#include "social/SocialSetup.h"

namespace quorrel {

void SetUpDevice(engine::Device& device) {
  InstallRemoteContent(device);
  engine::InstallUiSystems(device);
  RegisterScreenComponents();
  RegisterSoundComponents();
  RegisterScenes(device.Scenes(), BuildTableWithMatchScreens);
  InstallMatchScreens(device);
  ReplayViewer::Install(device);
  InstallLobbyScreens(device);
  InstallLanScreens(device);
  InstallEconomyHooks(device);
  InstallMatchRewardHooks(device);
  InstallMenuWalletHooks(device);
  InstallCollectionStores(device);
  InstallRewardScreens(device);
  InstallProgressionHooks(device);
  InstallLeaderboardScreens(device);
  InstallAccountScreens(device);
  InstallSocial(device);
}

void StartGame(engine::Device& device, const std::string& firstScene) {
  // Sound and the services are created without being handed a device, so this one is made current
  // for the calls.
  engine::DeviceScope scope(device);
  SoundController::Create();
  CreatePlayerServices();
  device.Scenes().LoadScene(firstScene);
}

}  // namespace quorrel
