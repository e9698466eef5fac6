#pragma once
// The chat-service kind of the connection: online play over an outside chat service. Matches are
// looked for in numbered public search channels (ChannelNames.h) and played in a channel with a
// fresh random name; the first subscriber of a channel is its master, and when the master leaves,
// the remaining subscriber whose id sorts first takes over (and asks everybody's details again,
// since the answers went to the old master). Presence follows the friends list.
//
// The chat client comes from a factory, so that the same connection runs over the in-process
// service in tests and over the real server in the game. A connection lost without being asked
// to is made again with a growing pause, and the room held is entered again, so that the master
// restores this device's match. An attempt that fails raises
// OnConnectFailedEvent; the caller decides whether to try again.
//
// A chat server that logs in only some ids (the game's own server takes logins signed for cloud
// accounts) comes with an identity step: each attempt runs it first, and the own id is chosen once
// it has made one the server will take.
#include <functional>
#include <memory>
#include <string>

#include "multiplayer/matchmaking/ChannelNames.h"
#include "multiplayer/sync/ChatRoomConnection.h"
#include "platform/chat/ChatClient.h"

namespace quorrel {

class ChatServiceHandler final : public engine::Cloneable<ChatServiceHandler, ChatRoomConnection> {
 public:
  using ClientFactory = std::function<std::unique_ptr<platform::chat::ChatClient>()>;
  using SubscribeCallback = std::function<void(const std::string& channel, platform::chat::SubscribeResult result)>;
  // Sets its outcome to an error when the player has no id to log in with, and may wait for one.
  using IdentityStep = std::function<engine::Routine(engine::Status& outcome)>;

  // Waits, in real seconds.
  static constexpr double kReconnectAfterDisconnect = 0.1;
  static constexpr double kFirstReconnectPause = 1;
  static constexpr double kLongestReconnectPause = 30;
  static constexpr double kConnectTimeout = 15;  // an attempt not answered by then has failed
  // A search that finds this many full channels in a row gives up rather than step on forever.
  static constexpr int kMaxSearchChannel = 1000;

  ChatServiceHandler() = default;
  ChatServiceHandler(const ChatServiceHandler& other);

  ClientFactory clientFactory;
  IdentityStep identityStep;  // empty: every id will do
  // One pending action for the next connection, and one pending callback for subscription results;
  // a later request replaces either.
  std::function<void()> onConnectEvent;
  SubscribeCallback onSubscribeEvent;

  bool IsConnected() const override;
  void ConnectToServer(bool forcedReConnect, const std::string& region) override;
  void AddFriends(const std::vector<std::string>& friends) override;
  void RemoveFriends(const std::vector<std::string>& friends) override;
  void JoinRandomOrCreate(const std::string& type) override;
  void JoinRandomTeamMatchOrCreate(const std::string& partner, const std::string& type) override;
  void AskPlayerToJoinMatch(const std::string& player) override;
  bool EndSearchIfAllConnected() override;
  bool DisconnectIfSinglePlayerOrSendSceneLoadCommand() override;
  void SendSceneLoadCommandToPlayer(const std::string& playerId) override;
  void Disconnect() override;
  void DisconnectImmediately() override;
  void JoinNewRoomAndLeaveOlder(const std::string& room, JoinCallback callback) override;
  void RejoinRoom(const std::string& region, const std::string& name, JoinCallback callback) override;

  // ChatListener.
  void OnConnected() override;
  void OnDisconnected() override;
  void OnPresence(const std::string& userId, int status) override;
  void OnSubscribed(const std::string& channel, platform::chat::SubscribeResult result) override;
  void OnUserUnsubscribed(const std::string& channel, const std::string& userId) override;

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  void Search(SearchKind kind, int n, const std::string& type);
  void Reconnect();
  void ConnectFailed(const std::string& reason);
  engine::Routine ConnectAfter(double seconds, bool forced, std::string region);
  engine::Routine WatchConnectAttempt(int attempt);
  engine::Routine IdentifyThenLogIn(int attempt);
  void LogIn();
  bool HoldsChannel() const;

  bool isDestroyed_ = false;
  bool servicing_ = false;
  bool connecting_ = false;
  bool wasConnected_ = false;
  bool replacing_ = false;  // Disconnect was asked: a new client follows shortly
  int attempt_ = 0;
  double reconnectPause_ = kFirstReconnectPause;
  std::string region_;  // asked for at the last connect; empty: the service's default
  // A connect asked for while the client is delivering its news is made once it has finished.
  std::function<void()> afterService_;
  engine::RoutineId reconnect_;
  engine::RoutineId identifying_;
};

}  // namespace quorrel
