#include "lan/LanConnection.h"

#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "lan/LocalMultiplayerHandler.h"
#include "lan/LocalNetworkDiscovery.h"
#include "multiplayer/sync/MultiplayerDataController.h"

namespace quorrel {

namespace {

constexpr const char* kLanObjectName = "LocalNetwork";

// The chat-service connection on the controller's object, when there is one.
MultiplayerHandler* ChatServiceConnection(engine::GameObject& carrier) {
  for (const auto& component : carrier.Components()) {
    auto* connection = dynamic_cast<MultiplayerHandler*>(component.get());
    if (connection && !connection->IsLan()) return connection;
  }
  return nullptr;
}

}  // namespace

LocalMultiplayerHandler* ConnectToLAN(const std::string& hostOrClient) {
  MultiplayerDataController* controller = MultiplayerDataController::Instance();
  if (!controller) return nullptr;
  auto* connection = dynamic_cast<LocalMultiplayerHandler*>(MultiplayerHandler::Instance());
  if (!connection) {
    engine::GameObject& carrier = controller->gameObject();
    if (MultiplayerHandler* chat = ChatServiceConnection(carrier)) chat->SetEnabled(false);
    engine::GameObject& lan = engine::DeviceWorld().Create(kLanObjectName, &carrier);
    connection = &lan.AddComponent<LocalMultiplayerHandler>();
    lan.AddComponent<LocalNetworkDiscovery>();
  }
  connection->ConnectToServer(false, hostOrClient);
  return connection;
}

void LeaveLAN() {
  auto* connection = dynamic_cast<LocalMultiplayerHandler*>(MultiplayerHandler::Instance());
  if (!connection) return;
  if (LocalNetworkDiscovery* discovery = connection->Discovery()) discovery->Disconnect();
  engine::GameObject& lan = connection->gameObject();
  engine::GameObject* carrier = lan.Parent();
  connection->MakeCurrent(false);
  engine::DeviceWorld().Destroy(&lan);
  if (!carrier) return;
  if (MultiplayerHandler* chat = ChatServiceConnection(*carrier)) {
    chat->SetEnabled(true);
    chat->MakeCurrent(true);
    chat->ConnectToServer(false, {});
  }
}

}  // namespace quorrel
