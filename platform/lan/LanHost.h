#pragma once
// One UDP socket on the local network, speaking the reliable transport (ENet) with its peers and
// carrying the hosts' announcements on the same socket: the transport hands every raw datagram to
// this class first, which takes the announcements out and turns away datagrams that are neither.
//
// Polled from the owner's thread; nothing here runs on its own. Events come back in the order the
// socket delivered them.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "platform/lan/Announcement.h"

struct _ENetHost;
struct _ENetPeer;

namespace platform::lan {

using ConnectionId = std::uint32_t;

struct LanHostOptions {
  std::uint16_t port = 0;
  std::size_t maxConnections = 10;
  // A join that is not answered this long fails.
  std::uint32_t joinTimeoutMs = 3000;
  // A connected peer that answers nothing for this long (at least the minimum, at most the
  // maximum) is gone. A frame can stall for seconds on a busy or slow device (a scene load): a
  // peer given up then would drop a player who is still there.
  std::uint32_t silentPeerMinimumMs = 5000;
  std::uint32_t silentPeerMaximumMs = 10000;
  // Larger packets from a peer are refused by the transport.
  std::size_t maxPacketBytes = 256 * 1024;
};

struct LanEvent {
  enum class Kind { Connected, Disconnected, Data, Announcement, Ignored };
  Kind kind = Kind::Ignored;
  ConnectionId connection = 0;  // Connected, Disconnected, Data
  std::string address;          // the sender as "a.b.c.d:port"
  std::vector<std::uint8_t> bytes;  // Data: the message; Announcement: its payload
  std::string problem;              // Ignored: why
};

class LanHost {
 public:
  static engine::Result<std::unique_ptr<LanHost>> Open(const LanHostOptions& options);
  ~LanHost();
  LanHost(const LanHost&) = delete;
  LanHost& operator=(const LanHost&) = delete;

  // Announcements with exactly these credentials are reported; without, none are.
  void Listen(std::optional<Credentials> credentials) { listening_ = credentials; }

  engine::Result<ConnectionId> Connect(const std::string& ipv4, std::uint16_t port);
  // Reliable, in order, on the one channel.
  engine::Status Send(ConnectionId connection, std::span<const std::uint8_t> bytes);
  // Forgets a connection at once without telling the other end: that address may already be a
  // newer connection of the same program, restarted. No Disconnected event follows for it.
  void Drop(ConnectionId connection);
  engine::Status SendDatagram(const std::string& ipv4, std::uint16_t port, std::span<const std::uint8_t> bytes);

  // Everything pending now. A datagram the transport cannot take ends this poll with an Ignored
  // event; the next poll goes on.
  std::vector<LanEvent> Poll();

  std::optional<std::string> AddressOf(ConnectionId connection) const;
  std::uint16_t Port() const { return port_; }

 private:
  explicit LanHost(_ENetHost* host, const LanHostOptions& options);
  static int Intercept(_ENetHost* host, void* event);
  void TakeDatagram(std::span<const std::uint8_t> datagram, const std::string& from, int& verdict);
  ConnectionId Remember(_ENetPeer* peer);
  _ENetPeer* PeerOf(ConnectionId connection) const;

  _ENetHost* host_ = nullptr;
  LanHostOptions options_;
  std::uint16_t port_ = 0;
  std::optional<Credentials> listening_;
  std::map<ConnectionId, _ENetPeer*> peers_;
  std::map<_ENetPeer*, ConnectionId> ids_;
  ConnectionId nextId_ = 1;
  std::vector<LanEvent> pending_;
};

}  // namespace platform::lan
