/*
 * Carries the messages of a game room over a chat client that this object owns, so SetClient has
 * to come before Connect. Joining takes two steps: JoinNewRoomAndLeaveOlder records the pending
 * channel, and OnSubscribed makes it RoomName if the subscription succeeded. From then on RoomName
 * is where public messages go and the filter for channel events. Public messages that claim
 * mastership pass a seat check and a term check before HandleMessage; private ones only have to
 * come from somebody else.
 */
#include "multiplayer/sync/ChatRoomConnection.h"

#include <algorithm>

#include "multiplayer/sync/MultiplayerDataController.h"
#include "multiplayer/sync/SeatList.h"

namespace quorrel {

using platform::chat::CanonicalName;

// Only the base state is copied. The client has a single owner and reports to a single listener,
// so a clone starts without one and needs its own SetClient.
ChatRoomConnection::ChatRoomConnection(const ChatRoomConnection& other)
    : engine::Cloneable<ChatRoomConnection, MultiplayerHandler>(other), platform::chat::ChatListener() {}

ChatRoomConnection::~ChatRoomConnection() {
  // Detached first, so the client cannot call back into an object that is being destroyed.
  if (client_) client_->SetListener(nullptr);
}

void ChatRoomConnection::SetClient(std::unique_ptr<platform::chat::ChatClient> client) {
  // The old client stops reporting here before the assignment below destroys it. Passing null is
  // allowed and leaves the connection without a client.
  if (client_) client_->SetListener(nullptr);
  client_ = std::move(client);
  if (client_) client_->SetListener(this);
}

engine::Status ChatRoomConnection::Connect(const std::string& userId, const std::string& region) {
  if (!client_) return engine::Error{"no chat client"};
  // Stored in canonical form before connecting, as the same value is handed to the client and
  // later compared with the senders of private messages.
  UserId = CanonicalName(userId);
  return client_->Connect({.appId = "quorrel", .appVersion = kAppVersion, .userId = UserId, .region = region});
}

// On a first connection RoomName is empty and nothing is joined. A join already pending is left
// alone, since rejoining the old room would replace its target and its callback.
void ChatRoomConnection::OnConnected() {
  isConnected = true;
  // Back after a broken connection: the room is entered again, and the master, seeing the entry,
  // sends the seats and the match as they stand.
  if (!RoomName.empty() && pendingRoom_.empty()) JoinNewRoomAndLeaveOlder(RoomName, nullptr);
}

bool ChatRoomConnection::IsConnected() const { return client_ && client_->IsConnected(); }

std::vector<std::string> ChatRoomConnection::PlayersInRoom() const {
  if (!client_ || RoomName.empty()) return {};
  return client_->Subscribers(RoomName);
}

void ChatRoomConnection::Update() {
  if (client_) client_->Service();
}

void ChatRoomConnection::SendPrivateMessage(const std::string& userId, const Json& message) {
  if (client_ && !userId.empty()) (void)client_->SendPrivateMessage(userId, message);
}

void ChatRoomConnection::SendPublicMessage(const Json& message, bool checkForPlayersCount) {
  if (!client_ || RoomName.empty()) return;
  // A count of one is taken to be the local player alone, with nobody to hear the message.
  if (checkForPlayersCount && PlayersInRoom().size() <= 1) return;
  (void)client_->Publish(RoomName, message);
}

void ChatRoomConnection::JoinNewRoomAndLeaveOlder(const std::string& room, JoinCallback callback) {
  if (!client_) {
    if (callback) callback(false);
    return;
  }
  // The target and the callback are stored before Subscribe, so an answer that arrives during the
  // call still finds them.
  pendingRoom_ = CanonicalName(room);
  pendingJoin_ = std::move(callback);
  client_->Subscribe(pendingRoom_, kRoomCapacity);
}

void ChatRoomConnection::OnSubscribed(const std::string& channel, platform::chat::SubscribeResult result) {
  // Ignores the answer to a request that a newer one has replaced.
  if (channel != pendingRoom_) return;
  const bool joined = result == platform::chat::SubscribeResult::Subscribed;
  if (joined) {
    // The old room is left only once the new one is joined, so a failed join keeps the player
    // where they were. After a reconnection both names are the same, and unsubscribing would leave
    // the room just entered.
    if (!RoomName.empty() && RoomName != channel && client_) client_->Unsubscribe(RoomName);
    RoomName = channel;
  }
  pendingRoom_.clear();
  // Taken out and cleared before it runs, so the callback may start another join without having
  // its pending state wiped afterwards.
  auto callback = std::move(pendingJoin_);
  pendingJoin_ = nullptr;
  if (callback) callback(joined);
}

void ChatRoomConnection::LeaveCurrentRoom() {
  if (client_) {
    // Leaves every channel the client is subscribed to, not only RoomName.
    for (const std::string& channel : client_->SubscribedChannels()) client_->Unsubscribe(channel);
  }
  RoomName.clear();
  MasterUserId.clear();
}

void ChatRoomConnection::DisconnectImmediately() {
  if (client_) client_->Disconnect();
  // With the name cleared, a later OnConnected does not enter this room again.
  RoomName.clear();
  MasterUserId.clear();
}

bool ChatRoomConnection::IsSeatedHuman(const std::string& userId) const {
  const auto* controller = MultiplayerDataController::Instance();
  // Before any seats exist there is nothing to check against, so every sender passes.
  if (!controller || controller->OnlinePlayers.empty()) return true;
  return std::any_of(controller->OnlinePlayers.begin(), controller->OnlinePlayers.end(),
                     [&](const OnlinePlayerData& seat) { return !IsBotUserId(seat.userId) && seat.userId == userId; });
}

void ChatRoomConnection::OnPublicMessage(const std::string& channel, const std::string& sender, const nlohmann::json& message) {
  // Late messages of a room already left must not act on this one.
  if (channel != RoomName) return;
  // Only a seated player may claim mastership of a running match, and only a claim that beats the
  // followed master's term counts (see MasterTerm.h).
  if (message.is_object() && message.value("T", "") == "G" && message.value("W", "") == "M") {
    if (!IsSeatedHuman(sender)) {
      engine::DeviceLog().Warning("Dropped a master change from a user without a seat");
      return;
    }
    auto* controller = MultiplayerDataController::Instance();
    const auto payload = message.find("D");
    // The term is compared only when seats exist. A claim without "D" is passed on as null, so
    // AcceptsClaim still decides, and a refused claim never reaches HandleMessage.
    if (controller && !controller->OnlinePlayers.empty() &&
        !controller->AcceptsClaim(sender, payload == message.end() ? nlohmann::json() : *payload)) {
      return;
    }
  }
  HandleMessage(sender, message);
}

void ChatRoomConnection::OnPrivateMessage(const std::string& sender, const nlohmann::json& message) {
  // Drops the player's own private messages if the service echoes them back.
  if (sender != UserId) HandleMessage(sender, message);
}

void ChatRoomConnection::OnUserSubscribed(const std::string& channel, const std::string& userId) {
  if (channel == RoomName) Events().OnPlayerJoinedOrLeft.Raise(userId, true);
}

void ChatRoomConnection::OnUserUnsubscribed(const std::string& channel, const std::string& userId) {
  if (channel != RoomName) return;
  if (userId == MasterUserId) {
    auto remaining = PlayersInRoom();
    // Sorting makes the choice independent of the order the service lists players in, so devices
    // that see the same players agree without a message: from "ben" and "amy" each picks "amy".
    std::sort(remaining.begin(), remaining.end());
    MasterUserId = remaining.empty() ? std::string() : remaining.front();
    engine::DeviceLog().Info("Master is: " + MasterUserId);
  }
  // Raised after the new master is set, so listeners already see the successor in MasterUserId.
  Events().OnPlayerJoinedOrLeft.Raise(userId, false);
}

}  // namespace quorrel
