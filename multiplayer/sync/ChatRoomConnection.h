#pragma once
// A chat-service connection that plays in one known room: enough of the connection for devices
// that are already matched (the in-process match and the simulation), with no search of its own.
// A room is a channel; public messages go to it, private ones to one user; entries and leaves of
// the room are the connection's join and leave events, and when the master leaves, the first of
// the remaining ids in sorted order becomes master on every device. The matchmaking kind of the
// connection builds its searches on top of it.
#include <memory>
#include <string>
#include <vector>

#include "multiplayer/MultiplayerHandler.h"
#include "platform/chat/ChatClient.h"

namespace quorrel {

class ChatRoomConnection : public engine::Cloneable<ChatRoomConnection, MultiplayerHandler>,
                                 public platform::chat::ChatListener {
 public:
  ChatRoomConnection() = default;
  // Copies keep no client: one client belongs to one connection.
  ChatRoomConnection(const ChatRoomConnection& other);
  ~ChatRoomConnection() override;

  void SetClient(std::unique_ptr<platform::chat::ChatClient> client);
  platform::chat::ChatClient* Client() const { return client_.get(); }
  // Connects as this user; the own id is the user id as the service writes it.
  engine::Status Connect(const std::string& userId, const std::string& region = {});

  bool IsConnected() const override;
  std::vector<std::string> PlayersInRoom() const override;
  std::string MultiplayerType() const override { return "ChatService"; }
  void SendPrivateMessage(const std::string& userId, const Json& message) override;
  void SendPublicMessage(const Json& message, bool checkForPlayersCount) override;
  void JoinNewRoomAndLeaveOlder(const std::string& room, JoinCallback callback) override;
  int GetPlayersCountInCurrentRoom() override { return static_cast<int>(PlayersInRoom().size()); }
  std::string GetCloudRegion() override { return client_ ? client_->Region() : std::string(); }
  void LeaveCurrentRoom() override;
  void Disconnect() override { LeaveCurrentRoom(); }
  void DisconnectImmediately() override;

  // ChatListener.
  void OnConnected() override { isConnected = true; }
  void OnDisconnected() override { isConnected = false; }
  void OnPublicMessage(const std::string& channel, const std::string& sender, const nlohmann::json& message) override;
  void OnPrivateMessage(const std::string& sender, const nlohmann::json& message) override;
  void OnSubscribed(const std::string& channel, platform::chat::SubscribeResult result) override;
  void OnUserSubscribed(const std::string& channel, const std::string& userId) override;
  void OnUserUnsubscribed(const std::string& channel, const std::string& userId) override;

  static constexpr int kRoomCapacity = 4;
  static constexpr const char* kAppVersion = "1.0.2";

 protected:
  // The transport is polled before the frame's routines run, so what arrived is handled first.
  void Update() override;

 private:
  bool IsSeatedHuman(const std::string& userId) const;

  std::unique_ptr<platform::chat::ChatClient> client_;
  std::string pendingRoom_;
  JoinCallback pendingJoin_;
};

}  // namespace quorrel
