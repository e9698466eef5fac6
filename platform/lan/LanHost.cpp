/*
 * Runs one ENet host and turns what its socket receives into a list of LanEvents. During Poll,
 * ENet passes each raw datagram to Intercept, and TakeDatagram either consumes it or leaves it to
 * the transport, whose own events Poll then translates. Both paths append to pending_, which Poll
 * hands over whole. Two maps tie ENet's peer pointers to the connection numbers callers see; they
 * must change together, because ENet uses its peer slots again for later connections.
 */
#include "platform/lan/LanHost.h"

#include <enet/enet.h>

#include <mutex>
#include <utility>

namespace platform::lan {

namespace {

// ENet's callback receives only its own host, so Poll leaves the current LanHost here for
// Intercept to find. Being per thread, it lets hosts on different threads poll at the same time.
thread_local LanHost* polling = nullptr;
// Each service call reads up to the transport's own batch of datagrams.
constexpr int kMaxServicePerPoll = 64;

// ENet's setup is process-wide, while any number of LanHosts may be opened, from several threads
// too.
void InitializeTransportOnce() {
  static std::once_flag once;
  std::call_once(once, [] { (void)enet_initialize(); });
}

std::string AddressText(const ENetAddress& address) {
  char ip[64] = {};
  if (enet_address_get_host_ip(&address, ip, sizeof ip) != 0) return "?";
  return std::string(ip) + ":" + std::to_string(address.port);
}

// What the transport's own datagrams look like: a header naming a peer (or none yet), no
// compression (this host uses none), then a known command.
bool LooksLikeTransport(std::span<const std::uint8_t> datagram, std::size_t peerCount) {
  if (datagram.size() < 2) return false;
  // The header is in network byte order: two flag bits on top, the peer number in the low twelve.
  const auto header = static_cast<std::uint16_t>((datagram[0] << 8) | datagram[1]);
  if (header & ENET_PROTOCOL_HEADER_FLAG_COMPRESSED) return false;
  // A sent time adds two bytes to the header, so the first command starts at byte 4 instead of 2.
  const std::size_t headerBytes = (header & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) ? 4 : 2;
  const unsigned peer = header & ENET_PROTOCOL_MAXIMUM_PEER_ID;
  // The highest peer number stands for a sender that has no slot yet, as in a connection request.
  // Any other must name a slot of this host.
  if (peer != ENET_PROTOCOL_MAXIMUM_PEER_ID && peer >= peerCount) return false;
  // A command begins with four bytes of its own, so a datagram with a sent time needs at least 4 +
  // 4 = 8.
  if (datagram.size() < headerBytes + 4) return false;
  const unsigned command = datagram[headerBytes] & ENET_PROTOCOL_COMMAND_MASK;
  return command >= 1 && command < ENET_PROTOCOL_COMMAND_COUNT;
}

}  // namespace

engine::Result<std::unique_ptr<LanHost>> LanHost::Open(const LanHostOptions& options) {
  InitializeTransportOnce();
  ENetAddress address{};
  address.host = ENET_HOST_ANY;
  address.port = options.port;
  // One channel, and no bandwidth limit in either direction.
  ENetHost* host = enet_host_create(&address, options.maxConnections, 1, 0, 0);
  if (!host) return engine::Error{"no UDP socket on port " + std::to_string(options.port)};
  // Announcements are sent from this socket to broadcast addresses.
  enet_socket_set_option(host->socket, ENET_SOCKOPT_BROADCAST, 1);
  host->maximumPacketSize = options.maxPacketBytes;
  host->intercept = reinterpret_cast<ENetInterceptCallback>(&LanHost::Intercept);
  return std::unique_ptr<LanHost>(new LanHost(host, options));
}

LanHost::LanHost(_ENetHost* host, const LanHostOptions& options) : host_(host), options_(options) {
  ENetAddress bound{};
  // With port 0 the system picks a free port, so the real number has to be read back from the
  // socket.
  port_ = enet_socket_get_address(host_->socket, &bound) == 0 ? bound.port : options.port;
}

LanHost::~LanHost() {
  // Peers still connected hear of it now rather than after their timeout.
  for (const auto& [id, peer] : peers_) enet_peer_disconnect_now(peer, 0);
  enet_host_flush(host_);
  enet_host_destroy(host_);
}

// Gives a peer its number, or returns the one it has. An outgoing peer is numbered in Connect and
// found again when its connect event arrives, so the caller sees the same number throughout.
// Numbers count upwards and are not handed out again after a disconnect.
ConnectionId LanHost::Remember(_ENetPeer* peer) {
  if (const auto known = ids_.find(peer); known != ids_.end()) return known->second;
  const ConnectionId id = nextId_++;
  ids_[peer] = id;
  peers_[id] = peer;
  // Equal minimum and maximum make one fixed deadline for the join; zero keeps ENet's default
  // retry limit. Poll sets the longer silence limits once the peer is connected.
  enet_peer_timeout(peer, 0, options_.joinTimeoutMs, options_.joinTimeoutMs);
  return id;
}

_ENetPeer* LanHost::PeerOf(ConnectionId connection) const {
  const auto found = peers_.find(connection);
  return found == peers_.end() ? nullptr : found->second;
}

engine::Result<ConnectionId> LanHost::Connect(const std::string& ipv4, std::uint16_t port) {
  ENetAddress address{};
  if (enet_address_set_host_ip(&address, ipv4.c_str()) != 0) return engine::Error{"not an IPv4 address"};
  address.port = port;
  ENetPeer* peer = enet_host_connect(host_, &address, 1, 0);
  if (!peer) return engine::Error{"no free connection"};
  const ConnectionId id = Remember(peer);
  // Sends the connection request now; it would otherwise wait for the next poll.
  enet_host_flush(host_);
  return id;
}

engine::Status LanHost::Send(ConnectionId connection, std::span<const std::uint8_t> bytes) {
  ENetPeer* peer = PeerOf(connection);
  if (!peer) return engine::Error{"no such connection"};
  // Connect hands out a number before the other end has answered, so a known connection may not be
  // ready to send yet.
  if (peer->state != ENET_PEER_STATE_CONNECTED) return engine::Error{"not connected"};
  ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
  if (!packet) return engine::Error{"out of memory"};
  if (enet_peer_send(peer, 0, packet) != 0) {
    // The transport owns a packet only once it has accepted it; a refused one is still ours to
    // free.
    enet_packet_destroy(packet);
    return engine::Error{"refused by the transport"};
  }
  // Sent now, not at the next poll: a frame's wait is felt on every replay.
  enet_host_flush(host_);
  return {};
}

void LanHost::Drop(ConnectionId connection) {
  ENetPeer* peer = PeerOf(connection);
  if (!peer) return;
  // Resetting frees the slot without an event or a message. Both map entries must go with it, or a
  // later connection in the same slot would be taken for this one.
  enet_peer_reset(peer);
  peers_.erase(connection);
  ids_.erase(peer);
}

engine::Status LanHost::SendDatagram(const std::string& ipv4, std::uint16_t port, std::span<const std::uint8_t> bytes) {
  ENetAddress address{};
  if (enet_address_set_host_ip(&address, ipv4.c_str()) != 0) return engine::Error{"not an IPv4 address"};
  address.port = port;
  ENetBuffer buffer{};
  buffer.data = const_cast<std::uint8_t*>(bytes.data());
  buffer.dataLength = bytes.size();
  // Goes straight through the socket, past ENet's peers: no connection is needed, and nothing
  // confirms or repeats the datagram.
  if (enet_socket_send(host_->socket, &address, &buffer, 1) < 0) return engine::Error{"the datagram was not sent"};
  return {};
}

std::optional<std::string> LanHost::AddressOf(ConnectionId connection) const {
  const ENetPeer* peer = PeerOf(connection);
  if (!peer) return std::nullopt;
  return AddressText(peer->address);
}

int LanHost::Intercept(_ENetHost* host, void* /*event*/) {
  LanHost* self = polling;
  // Returning 0 lets ENet handle the datagram as usual.
  if (!self || self->host_ != host) return 0;
  int verdict = 0;
  self->TakeDatagram({host->receivedData, host->receivedDataLength}, AddressText(host->receivedAddress), verdict);
  return verdict;
}

// verdict: 1 when the datagram was taken here, 0 to leave it to the transport.
void LanHost::TakeDatagram(std::span<const std::uint8_t> datagram, const std::string& from, int& verdict) {
  // Counts as taken unless it looks like transport traffic; only that branch resets the verdict.
  verdict = 1;
  // Must come before the transport test, which announcements fail: their first bytes, 'Q' and 'L',
  // read as 0x514C, and that has the compression flag 0x4000 set.
  if (IsAnnouncement(datagram)) {
    if (!listening_) return;  // a host does not listen, and hears its own announcements
    auto payload = ReadAnnouncement(*listening_, datagram);
    LanEvent event;
    event.address = from;
    if (payload) {
      event.kind = LanEvent::Kind::Announcement;
      event.bytes.assign(payload.value().begin(), payload.value().end());
    } else {
      event.problem = payload.error().message;
    }
    pending_.push_back(std::move(event));
    return;
  }
  if (LooksLikeTransport(datagram, host_->peerCount)) {
    verdict = 0;
    return;
  }
  pending_.push_back({.kind = LanEvent::Kind::Ignored,
                      .address = from,
                      .problem = "a datagram of " + std::to_string(datagram.size()) + " bytes that is not for this game"});
}

std::vector<LanEvent> LanHost::Poll() {
  polling = this;
  ENetEvent event{};
  // A flood of datagrams must not hold the frame: what is left waits for the next poll.
  for (int serviced = 0; serviced < kMaxServicePerPoll; ++serviced) {
    // A timeout of 0 never waits. Each call yields at most one transport event, but may append
    // several events to pending_ through Intercept on the way.
    const int result = enet_host_service(host_, &event, 0);
    if (result < 0) {
      pending_.push_back({.kind = LanEvent::Kind::Ignored, .problem = "a datagram over the transport's size limit"});
      break;
    }
    if (result == 0) break;
    switch (event.type) {
      case ENET_EVENT_TYPE_CONNECT: {
        const ConnectionId id = Remember(event.peer);
        enet_peer_timeout(event.peer, 0, options_.silentPeerMinimumMs, options_.silentPeerMaximumMs);
        pending_.push_back({.kind = LanEvent::Kind::Connected, .connection = id, .address = AddressText(event.peer->address)});
        break;
      }
      // Also the outcome of a join that got no answer and of a peer that fell silent, not only of
      // a farewell.
      case ENET_EVENT_TYPE_DISCONNECT: {
        const auto known = ids_.find(event.peer);
        if (known == ids_.end()) break;  // dropped here earlier
        pending_.push_back({.kind = LanEvent::Kind::Disconnected, .connection = known->second,
                            .address = AddressText(event.peer->address)});
        // Erased first, because erasing from ids_ invalidates the iterator that holds the number.
        peers_.erase(known->second);
        ids_.erase(known);
        break;
      }
      case ENET_EVENT_TYPE_RECEIVE: {
        const auto known = ids_.find(event.peer);
        if (known != ids_.end()) {
          LanEvent data{.kind = LanEvent::Kind::Data, .connection = known->second, .address = AddressText(event.peer->address)};
          // Copied, since the packet is destroyed below.
          data.bytes.assign(event.packet->data, event.packet->data + event.packet->dataLength);
          pending_.push_back(std::move(data));
        }
        // A received packet belongs to this code, so it is freed even when its peer is no longer
        // known.
        enet_packet_destroy(event.packet);
        break;
      }
      case ENET_EVENT_TYPE_NONE: break;
    }
  }
  polling = nullptr;
  return std::exchange(pending_, {});
}

}  // namespace platform::lan
