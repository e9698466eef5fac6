/*
 * Keeps one chat client connected and runs the channel searches and room changes through it.
 * ConnectToServer opens a numbered attempt, runs the identity step if there is one, and LogIn then
 * makes a client; the outcome arrives through OnConnected, OnDisconnected or the timeout. A join
 * asked for while offline is parked in onConnectEvent and run by OnConnected, and subscription
 * answers go to the callback in onSubscribeEvent. While Update delivers news, replacing the client
 * is put off through afterService_. RoomName ties it together: as long as it is set, failed
 * attempts are repeated and the room is entered again.
 */
#include "multiplayer/matchmaking/ChatServiceHandler.h"

#include <algorithm>

#include "engine/core/Device.h"

namespace quorrel {

using platform::chat::CanonicalName;
using platform::chat::SubscribeResult;

// Beyond the base part, the copy takes over just the two configuration functions. Flags, routine
// ids and pending callbacks start at their defaults, since the callbacks capture the object they
// were made in.
ChatServiceHandler::ChatServiceHandler(const ChatServiceHandler& other)
    : engine::Cloneable<ChatServiceHandler, ChatRoomConnection>(other), clientFactory(other.clientFactory),
      identityStep(other.identityStep) {}

// Listener calls made during the base Update see servicing_ set and park their work. It is lowered
// before the parked action runs, so a parked ConnectToServer goes through instead of parking
// itself again.
void ChatServiceHandler::Update() {
  servicing_ = true;
  ChatRoomConnection::Update();
  servicing_ = false;
  if (auto after = std::move(afterService_)) {
    afterService_ = nullptr;
    after();
  }
}

void ChatServiceHandler::OnDestroy() {
  // Set before the client disconnects: an OnDisconnected that comes out of that call then returns
  // early instead of reconnecting.
  isDestroyed_ = true;
  if (Client()) Client()->Disconnect();
  ChatRoomConnection::OnDestroy();
}

// Connecting.

void ChatServiceHandler::ConnectToServer(bool forcedReConnect, const std::string& region) {
  if (isDestroyed_) return;
  // An unforced request is content with a connection that exists or is on its way. Callers set
  // onConnectEvent before they ask, so the attempt already running serves them too.
  if (!forcedReConnect && (IsConnected() || connecting_ || replacing_)) return;
  if (servicing_) {
    // The client that is delivering its news must not be replaced under its own feet.
    afterService_ = [this, forcedReConnect, region] { ConnectToServer(forcedReConnect, region); };
    return;
  }
  if (reconnect_) StopRoutine(reconnect_);
  reconnect_ = {};
  if (identifying_) StopRoutine(std::exchange(identifying_, {}));
  replacing_ = false;
  if (Client()) {
    Friends.clear();
    Client()->Disconnect();
    // Its farewell, delivered while the identity step runs, must not end the new attempt.
    Client()->SetListener(nullptr);
  }
  isConnected = false;
  wasConnected_ = false;
  connecting_ = false;
  if (!clientFactory) return ConnectFailed("no chat service is configured");
  region_ = region;
  // From here on the attempt is under way and watched, the identity step included.
  connecting_ = true;
  // The timeout routine of an earlier attempt is not stopped; it compares numbers when it wakes.
  // If attempt 3 is followed by attempt 4, the watcher of 3 finds 3 != 4 and leaves the new
  // attempt alone.
  const int attempt = ++attempt_;
  StartRoutine(WatchConnectAttempt(attempt));
  if (!identityStep) return LogIn();
  identifying_ = StartRoutine(IdentifyThenLogIn(attempt));
}

engine::Routine ChatServiceHandler::IdentifyThenLogIn(int attempt) {
  // Starts as an error, so a step that ends without setting its outcome counts as failed.
  engine::Status outcome = engine::Error{"the identity step gave no answer"};
  co_await identityStep(outcome);
  identifying_ = {};
  if (attempt != attempt_ || !connecting_) co_return;
  if (!outcome) {
    // Lowered before ConnectFailed raises its event: a listener that asks for an unforced
    // connection would be turned away while it is set.
    connecting_ = false;
    ConnectFailed("no id the chat server logs in: " + outcome.error().message);
    co_return;
  }
  LogIn();
}

void ChatServiceHandler::LogIn() {
  SetClient(clientFactory());
  if (!Client()) {
    connecting_ = false;
    return ConnectFailed("the chat client could not be made");
  }
  // Comes after the identity step, which may have to produce the id first, and before Connect,
  // which needs UserId.
  ChooseUserId();
  if (const engine::Status started = Connect(UserId, region_); !started) {
    connecting_ = false;
    return ConnectFailed(started.error().message);
  }
}

engine::Routine ChatServiceHandler::WatchConnectAttempt(int attempt) {
  co_await engine::WaitForRealSeconds(kConnectTimeout);
  if (attempt != attempt_ || !connecting_) co_return;
  connecting_ = false;
  if (identifying_) StopRoutine(std::exchange(identifying_, {}));
  // Detached before the client is dropped, so a late answer or farewell cannot be taken for news
  // of a later attempt.
  if (Client()) Client()->SetListener(nullptr);
  SetClient(nullptr);
  ConnectFailed("the chat server did not answer in time");
}

// Callers have lowered connecting_ by now. The event goes out before RoomName is read, so a
// listener that calls DisconnectImmediately, which clears the room, also prevents the retry.
void ChatServiceHandler::ConnectFailed(const std::string& reason) {
  engine::DeviceLog().Warning("Could not connect to the chat server: " + reason);
  Events().OnConnectFailedEvent.Raise();
  // A room to get back to is tried again and again; a fresh connection is the caller's choice.
  if (!RoomName.empty()) Reconnect();
}

void ChatServiceHandler::Reconnect() {
  if (isDestroyed_) return;
  const double pause = reconnectPause_;
  // Successive failures wait 1, 2, 4, 8, 16 and then 30 seconds, as 32 is cut to the limit.
  // OnConnected sets the pause back to 1.
  reconnectPause_ = std::min(reconnectPause_ * 2, kLongestReconnectPause);
  const std::string room = RoomName;
  if (!room.empty()) {
    // Back in the room, the master sends the seats and the match again.
    onConnectEvent = [this, room] {
      // Skipped when another room was chosen, or the room given up, during the pause.
      if (RoomName == room) JoinNewRoomAndLeaveOlder(room, nullptr);
    };
  }
  if (reconnect_) StopRoutine(reconnect_);
  reconnect_ = StartRoutine(ConnectAfter(pause, true, region_));
}

// The region is taken by value because the routine outlives the call; a reference to the temporary
// that Disconnect passes would dangle after the wait.
engine::Routine ChatServiceHandler::ConnectAfter(double seconds, bool forced, std::string region) {
  co_await engine::WaitForRealSeconds(seconds);
  // Cleared first, since ConnectToServer stops whatever routine reconnect_ names, and that would
  // be this one.
  reconnect_ = {};
  ConnectToServer(forced, region);
}

void ChatServiceHandler::OnConnected() {
  connecting_ = false;
  wasConnected_ = true;
  isConnected = true;
  reconnectPause_ = kFirstReconnectPause;
  if (Client()) Client()->SetOnlineStatus(kOnline);
  if (auto action = std::move(onConnectEvent)) {
    // Emptied before the action runs, because the action may park a new one that must survive. A
    // moved-from std::function is not guaranteed to be empty.
    onConnectEvent = nullptr;
    action();
  }
  if (!UserFriendIds.empty()) AddFriends(UserFriendIds);
}

// The flags are copied before they are cleared, as they tell three cases apart: an attempt that
// failed, a working connection that dropped, and a disconnect that was asked for, which needs no
// answer. A drop reconnects even without a room.
void ChatServiceHandler::OnDisconnected() {
  isConnected = false;
  const bool failedAttempt = connecting_;
  const bool dropped = wasConnected_;
  connecting_ = false;
  wasConnected_ = false;
  if (isDestroyed_) return;
  if (failedAttempt) return ConnectFailed("the server refused the connection or is not reachable");
  if (dropped) {
    engine::DeviceLog().Warning("The connection to the chat server was lost; connecting again");
    Reconnect();
  }
}

// Reports false while a replacement is due, so joins asked for in that gap are parked and run on
// the new client.
bool ChatServiceHandler::IsConnected() const { return !replacing_ && ChatRoomConnection::IsConnected(); }

// Does not stay offline: after a tenth of a second a forced connect to the default region follows.
// DisconnectImmediately is the one that stays disconnected.
void ChatServiceHandler::Disconnect() {
  LeaveCurrentRoom();
  if (isDestroyed_) return;
  // Until the new client is there, nothing may start on the old one: it is about to go.
  replacing_ = true;
  if (reconnect_) StopRoutine(reconnect_);
  // A new client leaves every channel of the old one.
  reconnect_ = StartRoutine(ConnectAfter(kReconnectAfterDisconnect, true, {}));
}

void ChatServiceHandler::DisconnectImmediately() {
  if (reconnect_) StopRoutine(reconnect_);
  reconnect_ = {};
  replacing_ = false;
  onConnectEvent = nullptr;
  // With both flags down, an OnDisconnected caused by the call below counts neither as a failure
  // nor as a drop. An identity step still running also finds connecting_ false and ends.
  connecting_ = false;
  wasConnected_ = false;
  if (Client()) {
    Client()->Disconnect();
    Client()->SetListener(nullptr);
  }
  if (servicing_) {
    // The client is still running its own Update here, so it is let go afterwards. This also
    // replaces a connect parked earlier in the same pass.
    afterService_ = [this] { SetClient(nullptr); };
  } else {
    SetClient(nullptr);
  }
  isConnected = false;
  RoomName.clear();
  MasterUserId.clear();
}

// Friends and presence.

void ChatServiceHandler::AddFriends(const std::vector<std::string>& friends) {
  MultiplayerHandler::AddFriends(friends);
  if (Client()) Client()->AddFriends(friends);
}

void ChatServiceHandler::RemoveFriends(const std::vector<std::string>& friends) {
  if (Client()) Client()->RemoveFriends(friends);
  MultiplayerHandler::RemoveFriends(friends);
}

void ChatServiceHandler::OnPresence(const std::string& userId, int status) {
  Friends[userId] = status;
  Events().OnUserStatusEvent.Raise(userId, status);
}

// Channels.

bool ChatServiceHandler::HoldsChannel() const {
  // JoinNewRoomAndLeaveOlder sets RoomName before the server has answered, so the client's own
  // list decides whether the channel is really held.
  if (!Client() || RoomName.empty()) return false;
  const auto held = Client()->SubscribedChannels();
  return std::find(held.begin(), held.end(), RoomName) != held.end();
}

void ChatServiceHandler::OnSubscribed(const std::string& channel, SubscribeResult result) {
  if (onSubscribeEvent) {
    // The callback may start the next subscription, which replaces it.
    auto callback = onSubscribeEvent;
    callback(channel, result);
  }
}

void ChatServiceHandler::JoinRandomOrCreate(const std::string& type) {
  if (!IsConnected()) {
    onConnectEvent = [this, type] { JoinRandomOrCreate(type); };
    return ConnectToServer(false, {});
  }
  Search(SearchKind::Singles, 1, type);
}

void ChatServiceHandler::JoinRandomTeamMatchOrCreate(const std::string& partner, const std::string& type) {
  if (!IsConnected()) {
    onConnectEvent = [this, partner, type] { JoinRandomTeamMatchOrCreate(partner, type); };
    return ConnectToServer(false, {});
  }
  Search(partner.empty() ? SearchKind::SoloForPartner : SearchKind::TeamForTeam, 1, type);
}

// The lowest-numbered channel that is not full is filled first; whoever finds itself alone in it
// is its master.
void ChatServiceHandler::Search(SearchKind kind, int n, const std::string& type) {
  // Tries one channel and steps on from the answer: with channels 1 and 2 full, the calls run with
  // n = 1, 2 and 3, and RoomName changes only when 3 lets this device in.
  if (!Client()) return;
  const std::string name = SearchChannelName(kind, n, type);
  onSubscribeEvent = [this, kind, n, type, name](const std::string& channel, SubscribeResult result) {
    if (channel != name) return;
    if (result == SubscribeResult::Full) {
      if (n >= kMaxSearchChannel) {
        onSubscribeEvent = nullptr;
        engine::DeviceLog().Warning("Every search channel up to " + std::to_string(n) + " is full");
        return;
      }
      return Search(kind, n + 1, type);
    }
    // This destroys the stored callback while it runs. The captured name stays readable because
    // OnSubscribed calls a copy.
    onSubscribeEvent = nullptr;
    if (result == SubscribeResult::Failed) {
      engine::DeviceLog().Warning("The search channel " + name + " could not be entered");
      return;
    }
    const std::string previous = RoomName;
    RoomName = name;
    if (!previous.empty() && previous != name) Client()->Unsubscribe(previous);
    MasterUserId.clear();
    if (Client()->Subscribers(name).size() == 1) MasterUserId = UserId;
    Events().OnRandomRoomJoined.Raise(name);
  };
  Client()->Subscribe(name, SearchChannelCapacity(kind));
}

void ChatServiceHandler::JoinNewRoomAndLeaveOlder(const std::string& room, JoinCallback callback) {
  if (!Client()) {
    if (callback) callback(false);
    return;
  }
  const std::string name = CanonicalName(room);
  onSubscribeEvent = [this, name, callback](const std::string& channel, SubscribeResult result) {
    if (channel != name) return;
    onSubscribeEvent = nullptr;
    if (callback) callback(result == SubscribeResult::Subscribed);
  };
  Client()->Subscribe(name, kGameRoomCapacity);
  // From now on only the new room speaks to this device.
  const std::string previous = RoomName;
  RoomName = name;
  if (!previous.empty() && previous != name) Client()->Unsubscribe(previous);
}

void ChatServiceHandler::RejoinRoom(const std::string& region, const std::string& name, JoinCallback callback) {
  // An empty region means any will do. The parked call passes an empty one, so it cannot ask for
  // yet another reconnect on account of the region.
  const bool otherRegion = !region.empty() && Client() && CanonicalName(Client()->Region()) != CanonicalName(region);
  if (!IsConnected() || otherRegion) {
    onConnectEvent = [this, region, name, callback] {
      // Connected to the region asked for (or to the default, when that one is unknown): go on.
      if (IsConnected()) RejoinRoom({}, name, callback);
    };
    return ConnectToServer(true, region);
  }
  const std::string room = CanonicalName(name);
  onSubscribeEvent = [this, room, callback](const std::string& channel, SubscribeResult result) {
    if (channel != room) return;
    onSubscribeEvent = nullptr;
    const bool joined = result == SubscribeResult::Subscribed;
    if (joined) RoomName = room;
    // This device counts as a subscriber too, so success needs at least two: a room made anew for
    // it alone reports false.
    if (callback) callback(joined && Client() && Client()->Subscribers(room).size() > 1);
  };
  // The limit matters only for a room that is gone: it is made for this player alone.
  Client()->Subscribe(room, 1);
}

void ChatServiceHandler::OnUserUnsubscribed(const std::string& channel, const std::string& userId) {
  // Judged before the base class handles the departure, since MasterUserId may name somebody else
  // afterwards.
  const bool masterLeft = channel == RoomName && userId == MasterUserId;
  ChatRoomConnection::OnUserUnsubscribed(channel, userId);
  // The details of the room went to the old master: the new one asks for them again.
  if (masterLeft && IsMaster()) {
    for (const std::string& user : PlayersInRoom()) {
      if (user != UserId) AskUserDetails(user);
    }
  }
}

// Moving players on.

void ChatServiceHandler::AskPlayerToJoinMatch(const std::string& player) {
  // One name is drawn and sent both to the room and to the player; drawing twice would send them
  // to different rooms.
  const Json message{{"R", NewGameRoomName(engine::CurrentDevice().Random())}};
  SendJoinRoomCommand(message);
  SendJoinRoomCommand(player, message);
}

bool ChatServiceHandler::EndSearchIfAllConnected() { return HoldsChannel() && GetPlayersCountInCurrentRoom() == 4; }

// True means this device is on its own, with no channel held or nobody else in it; false means a
// game room was named and the load command sent.
bool ChatServiceHandler::DisconnectIfSinglePlayerOrSendSceneLoadCommand() {
  if (!HoldsChannel()) return true;
  if (GetPlayersCountInCurrentRoom() <= 1) {
    Disconnect();
    return true;
  }
  SendLoadSceneCommand(Json{{"R", NewGameRoomName(engine::CurrentDevice().Random())}});
  return false;
}

void ChatServiceHandler::SendSceneLoadCommandToPlayer(const std::string& playerId) {
  const Json message{{"R", NewGameRoomName(engine::CurrentDevice().Random())}};
  SendLoadSceneCommand(playerId, message);
  SendLoadSceneCommand(message);
}

}  // namespace quorrel
