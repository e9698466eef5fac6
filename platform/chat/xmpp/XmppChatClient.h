#pragma once
// The chat client over an XMPP server (libstrophe): channels are multi-user chat rooms whose
// occupant limit their creator chooses, private messages go to the user's one session, presence
// comes from subscriptions to the followed users, and every name is lower case. The region is the
// server's address ("host:port").
//
// Connecting runs on a worker thread (name resolution and the TLS handshake may take round
// trips), so no frame waits for it; once the session is up, the owner's thread drives the
// connection from Service, reading until nothing is pending (the library reads at most 4 KB per
// turn). TLS is used whenever the server offers it and is required away from the loopback
// interface. A connection that breaks is made again with growing pauses; the listener hears
// OnDisconnected when it breaks and OnConnected when it is back (channels are not re-entered).
//
// Received input that does not fit (malformed or oversized stanzas, bodies that are not JSON,
// messages from rooms not joined, presence of users not followed) is dropped with one log line.
#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/chat/ChatClient.h"
#include "platform/chat/ChatTokenSource.h"

struct _xmpp_ctx_t;
struct _xmpp_conn_t;
struct _xmpp_stanza_t;

namespace platform::chat {

struct XmppClientOptions {
  std::string defaultServer = "127.0.0.1:5222";  // used when the region is empty
  std::string domain = "quorrel";                // the users' host
  std::string roomDomain = "rooms.quorrel";      // the multi-user chat service
  double reconnectFirstPause = 0.5;              // seconds; doubled after each failed attempt
  double reconnectLongestPause = 30;
  double connectTimeout = 10;      // seconds for one attempt, login included
  double lockedRoomRetryPause = 0.1;  // a room locked by its creator is tried again after this
  int lockedRoomRetries = 50;
};

class XmppChatClient final : public ChatClient {
 public:
  XmppChatClient(XmppClientOptions options, std::shared_ptr<ChatTokenSource> tokens);
  ~XmppChatClient() override;
  XmppChatClient(const XmppChatClient&) = delete;
  XmppChatClient& operator=(const XmppChatClient&) = delete;

  void SetListener(ChatListener* listener) override { listener_ = listener; }
  engine::Status Connect(const ConnectSettings& settings) override;
  void Disconnect() override;
  bool IsConnected() const override { return phase_ == Phase::Online && sessionReported_; }
  std::string Region() const override { return region_; }
  DisconnectReason LastDisconnectReason() const override { return reason_; }
  void Service() override;

  void Subscribe(std::string_view channel, int maxSubscribers) override;
  void Unsubscribe(std::string_view channel) override;
  std::vector<std::string> SubscribedChannels() const override;
  std::vector<std::string> Subscribers(std::string_view channel) const override;
  engine::Status Publish(std::string_view channel, const nlohmann::json& message) override;
  engine::Status SendPrivateMessage(std::string_view userId, const nlohmann::json& message) override;
  void SetOnlineStatus(int status) override;
  void AddFriends(const std::vector<std::string>& userIds) override;
  void RemoveFriends(const std::vector<std::string>& userIds) override;

  // The connection's socket while a session is up, else -1. A program that holds many clients
  // can wait for these to become readable instead of servicing every client all the time.
  int Socket() const { return phase_ == Phase::Online ? socket_ : -1; }

  // Largest message as JSON text; what the server's stanza limit leaves after escaping.
  static constexpr std::size_t kMaxMessageBytes = 64 * 1024;
  static constexpr std::size_t kMaxNameBytes = 128;

 private:
  enum class Phase { Idle, AwaitingToken, Connecting, Online, WaitingToReconnect };
  using SteadyTime = std::chrono::steady_clock::time_point;

  struct Room {
    std::string name;
    int limit = 1;
    bool joined = false;
    int lockedRetries = 0;
    SteadyTime retryAt{};
    std::vector<std::string> occupants;           // user ids, in the order they were reported
    std::map<std::string, std::string> nickToId;  // occupant nickname -> account
  };
  // What a room's presence said, read from the stanza when it arrived.
  struct RoomPresence {
    std::string channel;
    std::string nick;
    std::string account;
    std::string type;
    std::string condition;
    std::set<int> statuses;
  };

  // One attempt with settings_: asks for a token, then connects on the worker.
  void BeginAttempt();
  void StartConnecting(const std::string& token);
  void StopWorker();
  void FinishConnecting();
  void AttemptFailed(DisconnectReason reason);
  void ScheduleReconnect();
  void ConnectionLost();
  void ForgetSession();
  void CloseConnection();
  void RunOnce();
  void Pump();
  void Flush();
  void RetryLockedRooms();

  // The library's calls (in the .cpp); what they read is queued for Service.
  struct Callbacks;
  friend struct Callbacks;
  void HandleMessage(_xmpp_stanza_t* stanza);
  void HandlePresence(_xmpp_stanza_t* stanza);
  void HandleIq(_xmpp_stanza_t* stanza);
  void ApplyRoomPresence(const RoomPresence& presence);

  void SendJoin(const Room& room);
  void SendLeave(const std::string& channel);
  void SendRoomConfiguration(const Room& room);
  void SendStanza(_xmpp_stanza_t* stanza);  // takes the stanza
  static engine::Result<std::string> BodyOf(const nlohmann::json& message);
  void WhenOnline(std::function<void()> request);
  void Deliver(std::function<void()> call);
  static void Note(const std::string& line);
  static void Drop(const std::string& what);
  Room* FindRoom(const std::string& channel);
  std::string RoomJid(const std::string& channel) const;
  std::string ChannelOfRoomNode(const std::string& node) const;

  XmppClientOptions options_;
  std::shared_ptr<ChatTokenSource> tokens_;
  ChatListener* listener_ = nullptr;
  std::unique_ptr<Callbacks> glue_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // token answers for a gone client are ignored

  _xmpp_ctx_t* ctx_ = nullptr;
  _xmpp_conn_t* conn_ = nullptr;
  int socket_ = -1;
  Phase phase_ = Phase::Idle;
  bool sessionReported_ = false;  // OnConnected delivered for this session
  bool everConnected_ = false;    // these settings have made a session before
  bool closing_ = false;
  DisconnectReason reason_ = DisconnectReason::None;
  std::uint64_t attempt_ = 0;  // tells stale token answers apart
  ConnectSettings settings_;
  std::string region_;
  std::string roomPrefix_;
  double pause_ = 0;
  SteadyTime reconnectAt_{};

  // The connecting worker owns the connection until workerDone_; the flags below are written by
  // the library's calls on whichever thread drives it.
  std::thread worker_;
  std::atomic<bool> workerDone_{false};
  std::atomic<bool> cancelWorker_{false};
  std::atomic<int> connectResult_{0};  // 0 pending, 1 session up, 2 failed
  bool authRefused_ = false;
  bool replaced_ = false;
  bool sessionEnded_ = false;

  std::deque<std::function<void()>> inbound_;    // listener calls waiting for Service
  std::vector<std::function<void()>> deferred_;  // requests made before the session was up
  std::vector<Room> rooms_;                      // in the order they were asked for
  std::set<std::string> friends_;
  std::uint64_t nextId_ = 1;
};

}  // namespace platform::chat
