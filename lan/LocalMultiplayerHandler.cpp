/*
 * Carries out the multiplayer connection's calls through the LocalNetworkDiscovery component on
 * the same game object, which owns the transport and the tables of users. ConnectToServer adds
 * that component when it is absent, fills its announcement and starts it as host or listener; the
 * send methods hand it copies of messages. The discovery calls back when the host's id becomes
 * known or a user is lost. MasterUserId follows these events: the own id when hosting, the host's
 * id after joining, and the own id again once the host is lost.
 */
#include "lan/LocalMultiplayerHandler.h"

#include <algorithm>

#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "lan/LocalNetworkDiscovery.h"
#include "multiplayer/LocalPlayer.h"
#include "multiplayer/RoomType.h"

namespace quorrel {

void LocalMultiplayerHandler::Awake() {
  MultiplayerHandler::Awake();
  engine::DeviceLog().Info("Starting LAN");
}

LocalNetworkDiscovery* LocalMultiplayerHandler::Discovery() const {
  return gameObject().GetComponent<LocalNetworkDiscovery>();
}

void LocalMultiplayerHandler::ConnectToServer(bool /*forcedReConnect*/, const std::string& region) {
  if (region.empty()) return;
  LocalNetworkDiscovery* discovery = Discovery();
  if (!discovery) discovery = &gameObject().AddComponent<LocalNetworkDiscovery>();
  ChooseUserId();
  Json announcement = LocalPlayer::Current().shortProfile;
  // A profile that is an array or a plain value would make the keyed writes below throw, so it is
  // replaced by an empty map.
  if (!announcement.is_object()) announcement = Json::object();
  announcement["I"] = UserId;
  announcement["T"] = GetCurrentRoomType();
  discovery->broadcastData = announcement.dump();
  // Open refuses to start while a transport is up, so a running discovery is stopped first.
  // Disconnect leaves broadcastData alone, and Initialize then encodes the new text into the
  // outgoing buffer, so broadcastData must be set before it.
  if (discovery->IsRunning) discovery->Disconnect();
  if (!discovery->Initialize()) return;
  if (region == kHost) {
    if (discovery->StartAsServer()) MasterUserId = UserId;
  } else {
    (void)discovery->StartAsClient();
  }
}

void LocalMultiplayerHandler::SendPrivateMessage(const std::string& userId, const Json& message) {
  if (LocalNetworkDiscovery* discovery = Discovery()) {
    // The discovery writes the sender's id into the Json it is given, so it needs a copy it may
    // change.
    Json copy = message;
    discovery->SendDataToUser(userId, copy);
  }
}

void LocalMultiplayerHandler::SendPublicMessage(const Json& message, bool /*checkForPlayersCount*/) {
  if (LocalNetworkDiscovery* discovery = Discovery()) {
    Json copy = message;
    discovery->SendDataToAll(copy, {});
  }
}

void LocalMultiplayerHandler::ForwardPublicMessageToOthersExceptSender(const std::string& sender, const Json& message) {
  if (LocalNetworkDiscovery* discovery = Discovery()) {
    Json copy = message;
    discovery->SendDataToAll(copy, sender);
  }
}

void LocalMultiplayerHandler::JoinNewRoomAndLeaveOlder(const std::string& room, JoinCallback callback) {
  LocalNetworkDiscovery* discovery = Discovery();
  if (!discovery) {
    if (callback) callback(false);
    return;
  }
  discovery->ConnectToServerAddress(room, std::move(callback));
}

bool LocalMultiplayerHandler::DisconnectIfSinglePlayerOrSendSceneLoadCommand() {
  LocalNetworkDiscovery* discovery = Discovery();
  if (!discovery) return true;
  // The count covers remote connections and not this device, so 1 already means two players.
  // Broadcasting stops, but the open connections stay.
  if (discovery->PlayersInRoom() >= 1) {
    SendLoadSceneCommand(Json::object());
    discovery->StopBroadcast();
    return false;
  }
  Disconnect();
  return true;
}

void LocalMultiplayerHandler::UserSlotConfirmed(const std::string& userId) {
  if (LocalNetworkDiscovery* discovery = Discovery()) discovery->UserAddedInRoom(userId);
}

void LocalMultiplayerHandler::Disconnect() {
  if (LocalNetworkDiscovery* discovery = Discovery()) discovery->Disconnect();
  MakeCurrent(false);
  // The parent is read before the object is handed to Destroy, because the chat-service connection
  // is looked up on it afterwards.
  engine::GameObject* carrier = gameObject().Parent();
  engine::DeviceWorld().Destroy(&gameObject());
  // The chat-service connection that was switched off when the device entered the local network.
  if (MultiplayerHandler* chat = carrier ? ChatServiceConnection(*carrier) : nullptr) {
    chat->SetEnabled(true);
    chat->MakeCurrent(true);
    chat->ConnectToServer(false, {});
  }
}

MultiplayerHandler* LocalMultiplayerHandler::ChatServiceConnection(const engine::GameObject& carrier) {
  for (const auto& component : carrier.Components()) {
    auto* connection = dynamic_cast<MultiplayerHandler*>(component.get());
    if (connection && !connection->IsLan()) return connection;
  }
  return nullptr;
}

MultiplayerHandler::Json LocalMultiplayerHandler::DetailsMessage() const {
  Json profile = LocalPlayer::Current().shortProfile;
  if (!profile.is_object()) profile = Json::object();
  return Json{{"T", V_Response}, {"W", V_Details}, {"D", profile}};
}

void LocalMultiplayerHandler::OnHostKnown(const std::string& hostId) { MasterUserId = hostId; }

bool LocalMultiplayerHandler::HoldsSeat(const std::string& userId) const {
  // Without a provider of seats nobody holds one, so a returning player is then readmitted only if
  // its old connection was in the room.
  if (!seatedPlayers) return false;
  const auto seated = seatedPlayers();
  return std::find(seated.begin(), seated.end(), userId) != seated.end();
}

void LocalMultiplayerHandler::OnUserLost(const std::string& userId, bool wasHost) {
  auto& events = Events();
  if (wasHost) {
    // A client without its host plays on as its own master; the other players were reachable
    // only through the host, so they are gone too and the computer plays their seats.
    MasterUserId = UserId;
    for (const std::string& seated : seatedPlayers ? seatedPlayers() : std::vector<std::string>{}) {
      // The own seat stays, and the lost host is left to the raise after the loop so that it is
      // reported once. With seats hal, ann and bob on hal's device and ann the lost host, the loop
      // raises bob and the line after it raises ann.
      if (seated != UserId && seated != userId) events.OnPlayerJoinedOrLeft.Raise(seated, false);
    }
  }
  events.OnPlayerJoinedOrLeft.Raise(userId, false);
  events.OnUserStatusEvent.Raise(userId, kOffline);
}

}  // namespace quorrel
