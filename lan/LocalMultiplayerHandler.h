#pragma once
// The local-network kind of the connection: one device hosts a room and is its master, the
// others join it. Public messages go to every user admitted to the room, private ones to that
// user's connection; the host relays what one client broadcasts to the others under its first
// sender. The transport and the checks of what arrives are LocalNetworkDiscovery's.
#include <functional>
#include <string>
#include <vector>

#include "lan/NetworkBroadcastResult.h"
#include "multiplayer/MultiplayerEvent.h"
#include "multiplayer/MultiplayerHandler.h"

namespace quorrel {

class LocalNetworkDiscovery;

struct LocalNetworkEvents {
  // Raised whenever an announcement is heard, with every host heard.
  MultiplayerEvent<HeardHosts> OnBroadcastEvent;
  static LocalNetworkEvents& Current() { return engine::Device::Current().Static<LocalNetworkEvents>(); }
};

class LocalMultiplayerHandler final : public engine::Cloneable<LocalMultiplayerHandler, MultiplayerHandler> {
 public:
  static constexpr const char* kHost = "Host";
  static constexpr const char* kClient = "Client";

  static LocalNetworkEvents& LanEvents() { return LocalNetworkEvents::Current(); }

  std::string MultiplayerType() const override { return std::string(kLanType); }
  // Hosts when region is "Host", listens otherwise; nothing when region is empty.
  void ConnectToServer(bool forcedReConnect, const std::string& region) override;
  void SendPrivateMessage(const std::string& userId, const Json& message) override;
  void SendPublicMessage(const Json& message, bool checkForPlayersCount) override;
  void ForwardPublicMessageToOthersExceptSender(const std::string& sender, const Json& message) override;
  // room: a heard host's sender address.
  void JoinNewRoomAndLeaveOlder(const std::string& room, JoinCallback callback) override;
  bool DisconnectIfSinglePlayerOrSendSceneLoadCommand() override;
  void UserSlotConfirmed(const std::string& userId) override;
  // Leaves the local network: this connection goes, the chat-service connection comes back.
  void Disconnect() override;

  LocalNetworkDiscovery* Discovery() const;
  // The chat-service connection on the object that carries the connections, when there is one.
  static MultiplayerHandler* ChatServiceConnection(const engine::GameObject& carrier);

  // The human players seated in the current match, by user id (given by the match data
  // controller's side; empty outside a match).
  std::function<std::vector<std::string>()> seatedPlayers;

  // From the discovery.
  Json DetailsMessage() const;
  void OnHostKnown(const std::string& hostId);
  void OnUserLost(const std::string& userId, bool wasHost);
  bool HoldsSeat(const std::string& userId) const;

 protected:
  void Awake() override;
};

}  // namespace quorrel
