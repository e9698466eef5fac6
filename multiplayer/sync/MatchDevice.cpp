/*
 * Prepares a device for online matches and plays its local seat on request. SetUpMatchDevice fills
 * in the device's scene, rules and profile and ends in CreateMatchCarrier, which can also be
 * called alone.
 */
#include "multiplayer/sync/MatchDevice.h"

#include <memory>

#include "engine/core/Device.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasLayout.h"
#include "multiplayer/LocalPlayer.h"
#include "multiplayer/sync/ControllerMatchSync.h"
#include "table/match/GameController.h"
#include "table/match/MatchSettings.h"
#include "table/players/Player.h"
#include "table/scene/TableScene.h"

namespace quorrel {

engine::GameObject& SetUpMatchDevice(engine::Device& device, const MatchDeviceSetup& setup) {
  engine::InstallUiSystems(device);
  // Registering only stores the builder under the scene's name; the table is built when that scene
  // is loaded.
  device.Scenes().Register(kTableSceneName, [](engine::World& world) { BuildTableScene(world); });
  // Settings and profile are reached through Current(), not the device argument, so another
  // current device would receive them instead.
  auto& settings = MatchSettings::Current();
  settings.IsWildCardEnabled = setup.wild;
  settings.Is2v2 = setup.team;
  settings.Mode = setup.mode;
  settings.AllowPause = false;
  LocalPlayer::Current().shortProfile = {{"N", setup.playerName}, {"A", nlohmann::json::object()}, {"F", ""}, {"f", "0"}};
  return CreateMatchCarrier(device);
}

engine::GameObject& CreateMatchCarrier(engine::Device& device) {
  MatchSync::Install(std::make_unique<ControllerMatchSync>());
  engine::GameObject& carrier = device.GetWorld().Create("Multiplayer");
  device.GetWorld().KeepAcrossScenes(carrier);
  return carrier;
}

void PressPlayForLocalSeat() {
  GameController* table = GameController::Instance();
  if (!table || !table->HasActivePlayer() || !table->IsAwaitingChoice()) return;
  Player& player = table->ActivePlayer();
  // A local seat without online data still plays; one marked timed out does not.
  if (player.isLocal && (!player.onlinePlayerData || !player.onlinePlayerData->isTimedOut)) player.OnPlayButton();
}

}  // namespace quorrel
