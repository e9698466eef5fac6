#include "lan/LanConnection.h"

#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "lan/LocalMultiplayerHandler.h"
#include "lan/LocalNetworkDiscovery.h"
#include "multiplayer/sync/MultiplayerDataController.h"
#include "multiplayer/sync/SeatList.h"

namespace quorrel {

LocalMultiplayerHandler* ConnectToLAN(const std::string& hostOrClient) {
  MultiplayerDataController* controller = MultiplayerDataController::Instance();
  if (!controller) return nullptr;
  auto* connection = dynamic_cast<LocalMultiplayerHandler*>(MultiplayerHandler::Instance());
  if (!connection) {
    engine::GameObject& carrier = controller->gameObject();
    if (MultiplayerHandler* chat = LocalMultiplayerHandler::ChatServiceConnection(carrier)) chat->SetEnabled(false);
    engine::GameObject& lan = engine::DeviceWorld().Create("LocalNetwork", &carrier);
    connection = &lan.AddComponent<LocalMultiplayerHandler>();
    lan.AddComponent<LocalNetworkDiscovery>();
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
