#pragma once
// Discovery and transport on the local network. A host opens the game's UDP port, announces
// itself every broadcastInterval to each interface's broadcast address, and accepts connections;
// a client opens the same port, hears the announcements and connects to one host. Messages are
// the connection's envelopes as UTF-16LE JSON texts carrying the sender's "LAN_USER_ID".
//
// What arrives is checked here before the connection sees it: the text, the JSON, and the sender.
// A host knows a client by the id its first message claims (never its own id or an empty one); a
// later connection claiming the same id is the same player come back and replaces the older one;
// every later message must carry its connection's id. A client hears everything through its host,
// which has checked it, and takes "LAN_USER_ID" as the first sender of what is relayed.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/Result.h"
#include "lan/NetworkBroadcastResult.h"
#include "platform/lan/LanHost.h"

namespace quorrel {

class LocalMultiplayerHandler;

class LocalNetworkDiscovery final : public engine::Cloneable<LocalNetworkDiscovery> {
 public:
  using Json = nlohmann::json;
  using ConnectionId = platform::lan::ConnectionId;
  using ConnectionCallback = std::function<void(bool)>;

  static constexpr int MaxBroadcastMsgSize = 10240;
  // A host not heard for longer is forgotten.
  static constexpr double kHeardHostLifetimeSeconds = 5;
  static constexpr std::string_view kUserIdKey = "LAN_USER_ID";

  // Settings.
  int port = 8597;
  int key = 3049225;
  int version = 1;
  int subVersion = 1;
  int broadcastInterval = 1000;  // milliseconds
  std::string broadcastData = "HELLO";
  int maxDefaultConnection = 10;
  // Where announcements go, as "a.b.c.d" (to port) or "a.b.c.d:port"; empty: each interface's
  // broadcast address.
  std::vector<std::string> broadcastTargets;

  // State.
  int HostId = -1;
  bool IsRunning = false;
  bool IsServer = false;
  bool IsClient = false;
  int ChannelId = 0;
  std::vector<std::uint8_t> m_MsgOutBuffer;
  HeardHosts broadcastsReceived;
  std::map<ConnectionId, std::string> connectedUsers;
  std::map<ConnectionId, std::string> roomUsers;

  LocalNetworkDiscovery() = default;
  LocalNetworkDiscovery(const LocalNetworkDiscovery& other);
  ~LocalNetworkDiscovery() override;

  bool Initialize();
  bool StartAsServer();
  bool StartAsClient();
  void Disconnect();
  void StopBroadcast() { broadcasting_ = false; }
  bool IsBroadcasting() const { return broadcasting_; }
  // serverAddress: a heard host's address; a port after its IPv4 part is used instead of port.
  void ConnectToServerAddress(const std::string& serverAddress, ConnectionCallback callback);
  // Both add "LAN_USER_ID" to the message when it is missing.
  void SendDataToUser(const std::string& user, Json& data);
  void SendDataToAll(Json& data, const std::string& excludeId);
  void UserAddedInRoom(const std::string& id);
  int PlayersInRoom() const { return static_cast<int>(roomUsers.size()); }
  // The port the socket is bound to (port, or the one the system chose for port 0); 0 when stopped.
  int BoundPort() const { return transport_ ? transport_->Port() : 0; }

  static std::vector<std::uint8_t> StringToBytes(std::string_view text);
  static engine::Result<std::string> BytesToString(std::span<const std::uint8_t> bytes);
  static std::optional<std::string> GetIPAddress(std::string_view address);

  // The receiving path, also for tests that feed it directly: a message on a connection, and an
  // announcement's payload from an address.
  void OnDataRecieved(ConnectionId connectionId, std::span<const std::uint8_t> bytes);
  void OnBroadcastRecieved(const std::string& address, std::span<const std::uint8_t> payload);
  // Connection events, as the transport reports them.
  void OnConnectEvent(ConnectionId connectionId);
  void OnDisconnectEvent(ConnectionId connectionId);

  // The own player id the announcement and messages carry.
  std::string OwnUserId() const;

 protected:
  void Update() override;
  void OnDestroy() override { Disconnect(); }

 private:
  bool Open(const char* role);
  void Announce();
  void ForgetSilentHosts();
  std::optional<std::string> SenderOf(ConnectionId connectionId, const Json& message);
  void RecordUser(ConnectionId connectionId, const std::string& user);
  void Send(ConnectionId connectionId, const std::vector<std::uint8_t>& bytes, const char* failure);
  void Ignore(std::string_view what, std::string_view why);
  double RealNow() const;
  LocalMultiplayerHandler* Connection() const;

  std::unique_ptr<platform::lan::LanHost> transport_;
  bool broadcasting_ = false;
  double nextAnnouncement_ = 0;
  ConnectionId connectingId = 0;
  ConnectionCallback connectionCallback;
  // The client's connection to its host before the host's id is known.
  bool admitHostWhenKnown_ = false;
  static constexpr int kIgnoredLinesPerSecond = 20;
  double ignoredWindowStart_ = -1;
  int ignoredLogged_ = 0;
  int ignoredUnlogged_ = 0;
};

}  // namespace quorrel
