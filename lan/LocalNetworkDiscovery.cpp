/*
 * Runs the local-network transport for one device, as a host that announces itself or as a client
 * that listens and joins. A start needs Initialize first, to encode the announcement, and then
 * StartAsServer or StartAsClient. After that Update drains the transport's events and passes them
 * to the handlers here, which check them before the LocalMultiplayerHandler sees a message.
 * connectedUsers maps a connection to the user it speaks for, while roomUsers holds those admitted
 * to public messages; a user must be in the first to enter the second. Disconnect returns to the
 * stopped state and fails a pending join.
 */
#include "lan/LocalNetworkDiscovery.h"

#include <algorithm>
#include <charconv>

#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "lan/LocalMultiplayerHandler.h"
#include "multiplayer/MessageChecks.h"
#include "platform/lan/BroadcastAddresses.h"
#include "platform/lan/Utf16Text.h"

namespace quorrel {

namespace {

using Json = nlohmann::json;
using platform::lan::LanEvent;

// Logged texts are cut short: a message may be large, and its text came from outside.
std::string Shortened(std::string_view text, std::size_t limit = 300) {
  std::string out(text.substr(0, limit));
  for (char& c : out) {
    // Control characters, line breaks among them, become spaces so that one received text stays on
    // one log line.
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  }
  if (text.size() > limit) out += "...";
  return out;
}

std::optional<Json> ParseMap(std::string_view text) {
  if (text.size() > MessageLimits::kMaxBytes) return std::nullopt;
  // With exceptions turned off, a syntax error gives a discarded value instead of a throw. The
  // size is checked before this, so an oversized text is never parsed.
  Json parsed = Json::parse(text, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) return std::nullopt;
  return parsed;
}

std::optional<std::string> ClaimedUser(const Json& message) {
  const auto found = message.find(LocalNetworkDiscovery::kUserIdKey);
  if (found == message.end() || !found->is_string()) return std::nullopt;
  std::string id = found->get<std::string>();
  if (!CheckUserId(id)) return std::nullopt;
  return id;
}

// The host id an announcement names.
std::optional<std::string> HostIdOf(std::string_view announcement) {
  const auto parsed = ParseMap(announcement);
  if (!parsed) return std::nullopt;
  const auto found = parsed->find("I");
  if (found == parsed->end() || !found->is_string() || !CheckUserId(found->get_ref<const std::string&>())) return std::nullopt;
  return found->get<std::string>();
}

// The port an address names after its IPv4 part ("a.b.c.d:port"), else the fallback.
std::uint16_t PortOf(std::string_view address, int fallback) {
  const auto colon = address.rfind(':');
  if (colon != std::string_view::npos && address.substr(0, colon).find('.') != std::string_view::npos) {
    const std::string_view digits = address.substr(colon + 1);
    unsigned value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error == std::errc{} && end == digits.data() + digits.size() && value > 0 && value <= 65535) {
      return static_cast<std::uint16_t>(value);
    }
  }
  return static_cast<std::uint16_t>(fallback);
}

}  // namespace

// Only the settings are copied. The transport, user tables, pending callback and running flags
// take their defaults, so a clone starts out stopped and shares no connection with its source.
LocalNetworkDiscovery::LocalNetworkDiscovery(const LocalNetworkDiscovery& other)
    : engine::Cloneable<LocalNetworkDiscovery>(other),
      port(other.port),
      key(other.key),
      version(other.version),
      subVersion(other.subVersion),
      broadcastInterval(other.broadcastInterval),
      broadcastData(other.broadcastData),
      maxDefaultConnection(other.maxDefaultConnection),
      broadcastTargets(other.broadcastTargets) {}

LocalNetworkDiscovery::~LocalNetworkDiscovery() = default;

LocalMultiplayerHandler* LocalNetworkDiscovery::Connection() const {
  return gameObject().GetComponent<LocalMultiplayerHandler>();
}

std::string LocalNetworkDiscovery::OwnUserId() const {
  const LocalMultiplayerHandler* connection = Connection();
  return connection ? connection->UserId : std::string();
}

double LocalNetworkDiscovery::RealNow() const { return engine::CurrentDevice().GetClock().RealTime(); }

// One line for each thing ignored, up to a few a second: a flood must not become a flood of lines.
void LocalNetworkDiscovery::Ignore(std::string_view what, std::string_view why) {
  const double now = RealNow();
  // The window is closed by the next ignored item, not by a timer. If 50 items arrive within one
  // second, 20 are logged and 30 counted, and the summary of those 30 appears when something is
  // next ignored after the second is over.
  if (now - ignoredWindowStart_ >= 1) {
    if (ignoredUnlogged_ > 0) {
      engine::DeviceLog().Warning("Ignored " + std::to_string(ignoredUnlogged_) + " more datagrams or messages in the last second");
    }
    ignoredWindowStart_ = now;
    ignoredLogged_ = 0;
    ignoredUnlogged_ = 0;
  }
  if (ignoredLogged_ >= kIgnoredLinesPerSecond) {
    ++ignoredUnlogged_;
    return;
  }
  ++ignoredLogged_;
  engine::DeviceLog().Warning("Ignored " + std::string(what) + ": " + std::string(why));
}

std::vector<std::uint8_t> LocalNetworkDiscovery::StringToBytes(std::string_view text) {
  return platform::lan::EncodeUtf16Le(text);
}

engine::Result<std::string> LocalNetworkDiscovery::BytesToString(std::span<const std::uint8_t> bytes) {
  return platform::lan::DecodeUtf16Le(bytes);
}

std::optional<std::string> LocalNetworkDiscovery::GetIPAddress(std::string_view address) {
  std::size_t start = 0;
  while (start <= address.size()) {
    const std::size_t colon = std::min(address.find(':', start), address.size());
    const std::string_view part = address.substr(start, colon - start);
    if (!part.empty() && part.find('.') != std::string_view::npos && std::count(part.begin(), part.end(), '.') == 3) {
      return std::string(part);
    }
    start = colon + 1;
  }
  return std::nullopt;
}

bool LocalNetworkDiscovery::Initialize() {
  if (broadcastData.size() >= static_cast<std::size_t>(MaxBroadcastMsgSize)) {
    engine::DeviceLog().Error("NetworkDiscovery Initialize - data too large. max is " + std::to_string(MaxBroadcastMsgSize));
    return false;
  }
  m_MsgOutBuffer = StringToBytes(broadcastData);
  // This second limit applies to the encoded bytes, the first to the UTF-8 text. UTF-16 takes two
  // bytes for an ASCII character, so 6000 of them pass the first check and reach this one as 12000
  // bytes.
  if (m_MsgOutBuffer.size() > platform::lan::AnnouncementLimits::kMaxPayloadBytes) {
    engine::DeviceLog().Error("NetworkDiscovery Initialize - the announcement does not fit one datagram (" +
                              std::to_string(m_MsgOutBuffer.size()) + " bytes)");
    return false;
  }
  broadcastsReceived.clear();
  ChannelId = 0;  // the one reliable channel
  return true;
}

bool LocalNetworkDiscovery::Open(const char* role) {
  // HostId serves as the open marker: -1 when stopped, 0 once the transport exists. Both start
  // methods go through here, so a device cannot host and listen at the same time.
  if (HostId != -1 || IsRunning) {
    engine::DeviceLog().Warning(std::string("NetworkDiscovery ") + role + " already started");
    return false;
  }
  auto opened = platform::lan::LanHost::Open(
      {.port = static_cast<std::uint16_t>(port), .maxConnections = static_cast<std::size_t>(std::max(1, maxDefaultConnection))});
  if (!opened) {
    engine::DeviceLog().Error(std::string("NetworkDiscovery ") + role + " - addHost failed");
    return false;
  }
  transport_ = std::move(opened.value());
  HostId = 0;
  return true;
}

bool LocalNetworkDiscovery::StartAsServer() {
  if (!Open("StartAsServer")) return false;
  // Encoding is tried once here, so that a failure shows at the start and not in a later frame;
  // Announce encodes again for sending. On failure the transport and HostId are put back,
  // otherwise Open would refuse the next attempt.
  if (const auto announcement = platform::lan::EncodeAnnouncement({key, version, subVersion}, m_MsgOutBuffer); !announcement) {
    engine::DeviceLog().Error("NetworkDiscovery StartBroadcast failed err: " + announcement.error().message);
    transport_.reset();
    HostId = -1;
    return false;
  }
  IsRunning = true;
  IsServer = true;
  broadcasting_ = true;
  nextAnnouncement_ = RealNow();  // the first announcement goes out on the next frame
  engine::DeviceLog().Info("StartAsServer Discovery broadcasting");
  return true;
}

bool LocalNetworkDiscovery::StartAsClient() {
  if (!Open("StartAsClient")) return false;
  // These are the same three values that a host encodes into its announcements.
  transport_->Listen(platform::lan::Credentials{key, version, subVersion});
  IsRunning = true;
  IsClient = true;
  engine::DeviceLog().Info("StartAsClient Discovery listening");
  return true;
}

void LocalNetworkDiscovery::Disconnect() {
  transport_.reset();
  broadcasting_ = false;
  IsRunning = IsServer = IsClient = false;
  HostId = -1;
  connectedUsers.clear();
  roomUsers.clear();
  admitHostWhenKnown_ = false;
  // The member is emptied before the call, so a callback that leads back into Disconnect finds
  // nothing left to call and the join is answered once. The transport is already gone here, so a
  // new join tried from the callback fails at once.
  if (auto callback = std::exchange(connectionCallback, nullptr)) callback(false);
  connectingId = 0;
}

void LocalNetworkDiscovery::Announce() {
  auto announcement = platform::lan::EncodeAnnouncement({key, version, subVersion}, m_MsgOutBuffer);
  if (!announcement) return;
  const auto targets = broadcastTargets.empty() ? platform::lan::InterfaceBroadcastAddresses() : broadcastTargets;
  for (const std::string& target : targets) {
    // A target may carry its own port: GetIPAddress takes the IPv4 part and PortOf the number
    // after it, or port when there is none. A target that is unusable or fails to send does not
    // keep the others from being tried.
    const auto ip = GetIPAddress(target);
    if (!ip) continue;
    if (auto sent = transport_->SendDatagram(*ip, PortOf(target, port), announcement.value()); !sent) {
      engine::DeviceLog().Warning("Announcement to " + target + " not sent: " + sent.error().message);
    }
  }
}

void LocalNetworkDiscovery::ForgetSilentHosts() {
  const double now = RealNow();
  // At the default interval of 1000 ms a host has to miss about five announcements in a row before
  // its entry goes. No event is raised for the removal.
  std::erase_if(broadcastsReceived, [&](const auto& entry) {
    return now - entry.second.receivedTime > kHeardHostLifetimeSeconds;
  });
}

// Received events first, so that this frame's routines see what arrived.
void LocalNetworkDiscovery::Update() {
  if (!transport_) return;
  for (LanEvent& event : transport_->Poll()) {
    // Handlers run game code that may call Disconnect, which resets the transport. The remaining
    // events belong to connections that no longer exist, so they are dropped, and the same check
    // after the loop guards the announcing.
    if (!transport_) break;  // a handler disconnected
    switch (event.kind) {
      case LanEvent::Kind::Data: OnDataRecieved(event.connection, event.bytes); break;
      case LanEvent::Kind::Connected: OnConnectEvent(event.connection); break;
      case LanEvent::Kind::Disconnected: OnDisconnectEvent(event.connection); break;
      case LanEvent::Kind::Announcement: OnBroadcastRecieved(event.address, event.bytes); break;
      case LanEvent::Kind::Ignored:
        Ignore("a datagram" + (event.address.empty() ? std::string() : " from " + event.address), event.problem);
        break;
    }
  }
  if (!transport_) return;
  if (IsClient) ForgetSilentHosts();
  if (broadcasting_ && RealNow() >= nextAnnouncement_) {
    Announce();
    // The next time is counted from now and not from the time that was due, so a long stall is
    // followed by one announcement and not by a burst of overdue ones.
    nextAnnouncement_ = RealNow() + broadcastInterval / 1000.0;
  }
}

void LocalNetworkDiscovery::OnBroadcastRecieved(const std::string& address, std::span<const std::uint8_t> payload) {
  const std::string from = "an announcement from " + Shortened(address, 64);
  auto text = BytesToString(payload);
  if (!text) return Ignore(from, text.error().message);
  const auto announcement = ParseMap(text.value());
  if (!announcement) return Ignore(from, "not a JSON map");
  const auto host = HostIdOf(text.value());
  if (!host) return Ignore(from, "no host id");
  // The contains test must come first, because at throws for a missing key, and the type test must
  // precede get_ref, which throws for a value that is not a string.
  if (!announcement->contains("T") || !announcement->at("T").is_string() || announcement->at("T").get_ref<const std::string&>().size() != 3) {
    return Ignore(from, "no room type");
  }
  if (*host == OwnUserId()) return;  // this device's own announcement
  // The sender's address is the key, so a repeated announcement refreshes the text and time of its
  // entry instead of adding another. ConnectToServerAddress looks the host up by this same string.
  broadcastsReceived[address] = {address, text.value(), RealNow()};
  LocalMultiplayerHandler::LanEvents().OnBroadcastEvent.Raise(broadcastsReceived);
}

// The callback gets false at once when the join cannot begin. Otherwise it is kept, and answered
// by OnConnectEvent, OnDisconnectEvent or Disconnect, whichever comes first.
void LocalNetworkDiscovery::ConnectToServerAddress(const std::string& serverAddress, ConnectionCallback callback) {
  const auto ip = GetIPAddress(serverAddress);
  if (!transport_ || !ip) {
    if (callback) callback(false);
    return;
  }
  if (connectingId != 0) {
    // One join at a time: a second press while the first is pending changes nothing.
    engine::DeviceLog().Warning("Already connecting; ignored a join to " + *ip);
    if (callback) callback(false);
    return;
  }
  engine::DeviceLog().Info("Connecting to " + *ip);
  auto connected = transport_->Connect(*ip, PortOf(serverAddress, port));
  if (!connected) {
    engine::DeviceLog().Warning("Error: " + connected.error().message);
    if (callback) callback(false);
    return;
  }
  connectingId = connected.value();
  connectionCallback = std::move(callback);
  const auto heard = broadcastsReceived.find(serverAddress);
  const auto hostId = heard == broadcastsReceived.end() ? std::nullopt : HostIdOf(heard->second.broadcastData);
  if (hostId) {
    // The host is recorded before the connection is up, so that OnConnectEvent can greet it by id.
    // If the join fails, OnDisconnectEvent finds this entry and reports the host lost, which makes
    // this device its own master again.
    RecordUser(connectingId, *hostId);
    if (LocalMultiplayerHandler* connection = Connection()) connection->OnHostKnown(*hostId);
  } else {
    admitHostWhenKnown_ = true;  // joined by address alone: the host's first message names it
  }
}

void LocalNetworkDiscovery::OnConnectEvent(ConnectionId connectionId) {
  engine::DeviceLog().Info("ConnectEvent: " + std::to_string(connectionId) + " " + std::to_string(ChannelId));
  if (connectionId != connectingId) return;  // a client arriving at this host: its first message names it
  connectingId = 0;
  // The callback may disconnect, so the connection and transport are looked at only after it has
  // returned.
  if (auto callback = std::exchange(connectionCallback, nullptr)) callback(true);
  LocalMultiplayerHandler* connection = Connection();
  if (!connection || !transport_) return;
  const auto host = connectedUsers.find(connectionId);
  if (host == connectedUsers.end()) {
    // Our details go straight to the connection; the host is admitted once it names itself.
    Json details = connection->DetailsMessage();
    // SendDataToUser finds a connection by user id and this one has none yet, so the message is
    // sent by connection and the own id is written in by hand.
    details[kUserIdKey] = connection->UserId;
    Send(connectionId, StringToBytes(details.dump()), "PrivateMessage");
    return;
  }
  connection->SendUserDetailsToUser(host->second);
  // Admitting the host puts it in roomUsers, without which this client's public messages would
  // have no recipient.
  UserAddedInRoom(host->second);
}

void LocalNetworkDiscovery::OnDisconnectEvent(ConnectionId connectionId) {
  engine::DeviceLog().Info("DisconnectEvent: " + std::to_string(connectionId) + " " + std::to_string(ChannelId));
  // A join that fails arrives here as well. connectingId has to be cleared, or later joins would
  // be turned away as already pending.
  if (connectionId == connectingId) {
    connectingId = 0;
    admitHostWhenKnown_ = false;
    if (auto callback = std::exchange(connectionCallback, nullptr)) callback(false);
  }
  const auto known = connectedUsers.find(connectionId);
  if (known == connectedUsers.end()) return;
  // The name is copied because erase destroys the entry that holds it. Both tables are updated
  // before OnUserLost, so its listeners no longer find the lost user in them.
  const std::string user = known->second;
  connectedUsers.erase(known);
  roomUsers.erase(connectionId);
  // A client's connection leads to its host, so IsClient answers whether the lost user was the
  // host.
  if (LocalMultiplayerHandler* connection = Connection()) connection->OnUserLost(user, IsClient);
}

void LocalNetworkDiscovery::RecordUser(ConnectionId connectionId, const std::string& user) {
  connectedUsers[connectionId] = user;
}

// The user a message on this connection speaks for, or none when it must be dropped.
std::optional<std::string> LocalNetworkDiscovery::SenderOf(ConnectionId connectionId, const Json& message) {
  const auto claimed = ClaimedUser(message);
  const auto known = connectedUsers.find(connectionId);
  LocalMultiplayerHandler* connection = Connection();
  if (IsClient) {
    if (known == connectedUsers.end()) {
      // Unless a join by address is waiting for its host's name, a message on an unrecorded
      // connection is dropped.
      if (!claimed || !admitHostWhenKnown_) return std::nullopt;
      RecordUser(connectionId, *claimed);
      admitHostWhenKnown_ = false;
      if (connection) connection->OnHostKnown(*claimed);
      UserAddedInRoom(*claimed);
      return claimed;
    }
    // The host relays others' broadcasts under their first sender, having checked it.
    return claimed ? claimed : std::optional<std::string>(known->second);
  }
  if (!claimed) return std::nullopt;
  if (known != connectedUsers.end()) {
    if (*claimed != known->second) return std::nullopt;
    return claimed;
  }
  // A client using the host's own id would be indistinguishable from the host in messages and
  // seats.
  if (*claimed == OwnUserId()) return std::nullopt;
  // The same player on a new connection (its app restarted): the new one takes over the old one's
  // place, and the old one is dropped before its timeout could report the player gone.
  bool wasInRoom = false;
  // If connection 1 is ann's and in the room, and connection 4 now claims ann, then 1 leaves both
  // tables and is dropped, and 4 is recorded and admitted in its place. A late disconnect event
  // for 1 then finds no entry, so ann is not reported lost.
  for (auto entry = connectedUsers.begin(); entry != connectedUsers.end();) {
    if (entry->second != *claimed) {
      ++entry;
      continue;
    }
    wasInRoom = wasInRoom || roomUsers.erase(entry->first) > 0;
    if (transport_) transport_->Drop(entry->first);
    engine::DeviceLog().Info("Connection " + std::to_string(entry->first) + " of " + *claimed + " replaced by " +
                             std::to_string(connectionId));
    entry = connectedUsers.erase(entry);
  }
  RecordUser(connectionId, *claimed);
  // A returning player gets its place back at once. A newcomer is only recorded: it can be sent
  // private messages, but gets no public ones until UserSlotConfirmed admits it.
  if (wasInRoom || (connection && connection->HoldsSeat(*claimed))) UserAddedInRoom(*claimed);
  return claimed;
}

void LocalNetworkDiscovery::OnDataRecieved(ConnectionId connectionId, std::span<const std::uint8_t> bytes) {
  const std::string from = "a message on connection " + std::to_string(connectionId);
  auto text = BytesToString(bytes);
  if (!text) return Ignore(from, text.error().message);
  // The logged size counts UTF-16 units of two bytes, so a message of 84 bytes shows as 42.
  engine::DeviceLog().Info("Data Recieved: " + std::to_string(connectionId) + " Size: " + std::to_string(bytes.size() / 2) +
                           " " + Shortened(text.value()));
  const auto message = ParseMap(text.value());
  if (!message) return Ignore(from, "not a JSON map of at most " + std::to_string(MessageLimits::kMaxBytes) + " bytes");
  const auto sender = SenderOf(connectionId, *message);
  if (!sender) return Ignore(from, "its \"LAN_USER_ID\" is missing or not its connection's user");
  // The sender is already recorded at this point, so the handler can answer it by user id straight
  // away.
  if (LocalMultiplayerHandler* connection = Connection()) connection->HandleMessage(*sender, *message);
}

void LocalNetworkDiscovery::Send(ConnectionId connectionId, const std::vector<std::uint8_t>& bytes, const char* failure) {
  if (!transport_) return;
  // A failed send is logged and nothing more; the user stays in the tables until a disconnect
  // event or a replacing connection removes it.
  if (auto sent = transport_->Send(connectionId, bytes); !sent) {
    engine::DeviceLog().Warning(std::string(failure) + " Failed to send: size - " + std::to_string(bytes.size()) + " " +
                                sent.error().message);
  }
}

void LocalNetworkDiscovery::SendDataToUser(const std::string& user, Json& data) {
  // An id already present is kept, because a relayed message must go on naming its first sender
  // and not the host that passes it on.
  if (!data.contains(kUserIdKey)) data[kUserIdKey] = OwnUserId();
  const auto found = std::find_if(connectedUsers.begin(), connectedUsers.end(), [&](const auto& entry) { return entry.second == user; });
  if (found == connectedUsers.end()) return;
  Send(found->first, StringToBytes(data.dump()), "PrivateMessage");
}

void LocalNetworkDiscovery::SendDataToAll(Json& data, const std::string& excludeId) {
  if (!data.contains(kUserIdKey)) data[kUserIdKey] = OwnUserId();
  // The text is encoded once, after the id is in place, and the same bytes go to each recipient.
  // Recipients come from roomUsers, so a user who is connected but not yet admitted gets nothing.
  const auto bytes = StringToBytes(data.dump());
  for (const auto& [connectionId, user] : roomUsers) {
    if (user != excludeId) Send(connectionId, bytes, "PublicMessage");
  }
}

void LocalNetworkDiscovery::UserAddedInRoom(const std::string& id) {
  // The matching connections are collected first because listeners of the event may change
  // connectedUsers, for example by disconnecting, which would break a loop running over it. An id
  // with no connection raises nothing.
  std::vector<ConnectionId> admitted;
  for (const auto& [connectionId, user] : connectedUsers) {
    if (user == id) admitted.push_back(connectionId);
  }
  for (ConnectionId connectionId : admitted) {
    roomUsers[connectionId] = id;
    MultiplayerHandler::Events().OnPlayerJoinedOrLeft.Raise(id, true);
  }
}

}  // namespace quorrel
