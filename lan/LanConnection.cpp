/*
 * Moves the device onto a LAN connection, creating what is lacking on the way: first the match
 * data controller, then a child object with connection and discovery. A LAN connection that is
 * already current is reused, and either way the call ends by connecting in the requested role.
 */
#include "lan/LanConnection.h"

#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "lan/LocalMultiplayerHandler.h"
#include "lan/LocalNetworkDiscovery.h"
#include "multiplayer/sync/MatchDevice.h"
#include "multiplayer/sync/MultiplayerDataController.h"
#include "multiplayer/sync/SeatList.h"

namespace quorrel {

LanEndpoint& LanEndpoint::Current() { return engine::Device::Current().Static<LanEndpoint>(); }

LocalMultiplayerHandler* ConnectToLAN(const std::string& hostOrClient) {
  MultiplayerDataController* controller = MultiplayerDataController::Instance();
  // A device that has played online already has the carrier; one that has not gets it now.
  if (!controller) controller = &CreateMatchCarrier(engine::Device::Current()).AddComponent<MultiplayerDataController>();
  // Null both when there is no connection and when the current one is of another kind.
  auto* connection = dynamic_cast<LocalMultiplayerHandler*>(MultiplayerHandler::Instance());
  if (!connection) {
    engine::GameObject& carrier = controller->gameObject();
    if (MultiplayerHandler* chat = LocalMultiplayerHandler::ChatServiceConnection(carrier)) chat->SetEnabled(false);
    engine::GameObject& lan = engine::DeviceWorld().Create("LocalNetwork", &carrier);
    connection = &lan.AddComponent<LocalMultiplayerHandler>();
    LocalNetworkDiscovery& discovery = lan.AddComponent<LocalNetworkDiscovery>();
    // Discovery takes its settings from the device's endpoint before the connection is started
    // below.
    discovery.port = LanEndpoint::Current().port;
    discovery.broadcastTargets = LanEndpoint::Current().broadcastTargets;
    // Reads the seats on each call, so later changes count, and leaves out bots. The controller is
    // held by plain pointer; the LAN object sits under the controller's own object.
    connection->seatedPlayers = [controller] {
      std::vector<std::string> humans;
      for (const OnlinePlayerData& seat : controller->OnlinePlayers) {
        if (!IsBotUserId(seat.userId)) humans.push_back(seat.userId);
      }
      return humans;
    };
  }
  connection->ConnectToServer(false, hostOrClient);
  return connection;
}

}  // namespace quorrel
