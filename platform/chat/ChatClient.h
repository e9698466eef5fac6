#pragma once
// A client of the chat service: one connection per user id to one region, public channels with a
// subscriber limit, private messages to a user id, and presence for a list of followed users.
//
// The client is polled once per frame (Service) on the owner's thread; every listener call runs
// inside Service, never on another thread. Messages are plain JSON values; what they mean is the
// caller's business.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Result.h"

namespace platform::chat {

struct ConnectSettings {
  std::string appId;
  std::string appVersion;  // clients of different versions never share a channel
  std::string userId;
  std::string region;  // empty: the service's default region
};

enum class SubscribeResult { Subscribed, Full, Failed };

// Why the last connection ended or could not be made.
enum class DisconnectReason {
  None,         // connected, or never tried
  Closed,       // this client disconnected
  Dropped,      // the connection broke; a client that reconnects by itself is trying again
  Unreachable,  // no server answered at the region's address
  Refused,      // the server or the token source refused the login
  Replaced,     // a newer login of the same user id took over
};

// Presence statuses as the service reports them.
inline constexpr int kStatusOffline = 0;
inline constexpr int kStatusOnline = 2;

// Channel names and user ids come back in the service's canonical form (lower case).
class ChatListener {
 public:
  virtual ~ChatListener() = default;

  virtual void OnConnected() {}
  virtual void OnDisconnected() {}
  // Every subscriber gets a public message, its sender included.
  virtual void OnPublicMessage(const std::string& /*channel*/, const std::string& /*sender*/,
                               const nlohmann::json& /*message*/) {}
  virtual void OnPrivateMessage(const std::string& /*sender*/, const nlohmann::json& /*message*/) {}
  virtual void OnPresence(const std::string& /*userId*/, int /*status*/) {}
  // After Subscribed, the client's subscriber list of the channel holds everybody already in it.
  virtual void OnSubscribed(const std::string& /*channel*/, SubscribeResult /*result*/) {}
  virtual void OnUnsubscribed(const std::string& /*channel*/) {}
  // Another user entered or left a channel this client holds.
  virtual void OnUserSubscribed(const std::string& /*channel*/, const std::string& /*userId*/) {}
  virtual void OnUserUnsubscribed(const std::string& /*channel*/, const std::string& /*userId*/) {}
};

class ChatClient {
 public:
  virtual ~ChatClient() = default;

  // The listener must outlive the client or be replaced first; null stops the calls.
  virtual void SetListener(ChatListener* listener) = 0;

  // Starts connecting; OnConnected follows from Service. Fails at once on unusable settings or
  // while a connection is open or being made.
  virtual engine::Status Connect(const ConnectSettings& settings) = 0;
  // Leaves every channel and closes the connection; OnDisconnected follows from Service.
  virtual void Disconnect() = 0;
  virtual bool IsConnected() const = 0;
  // The region of the current or last connection; empty before the first.
  virtual std::string Region() const = 0;
  virtual DisconnectReason LastDisconnectReason() const { return DisconnectReason::None; }

  // Delivers what has arrived, in order, to the listener.
  virtual void Service() = 0;

  // Enters a channel, creating it with this subscriber limit when it does not exist; the limit of
  // an existing channel stays the one its creator chose.
  virtual void Subscribe(std::string_view channel, int maxSubscribers) = 0;
  virtual void Unsubscribe(std::string_view channel) = 0;
  // Channels this client holds and their subscribers as last reported: those present when this
  // client entered in the service's order, then later arrivals in the order they came.
  virtual std::vector<std::string> SubscribedChannels() const = 0;
  virtual std::vector<std::string> Subscribers(std::string_view channel) const = 0;

  virtual engine::Status Publish(std::string_view channel, const nlohmann::json& message) = 0;
  virtual engine::Status SendPrivateMessage(std::string_view userId, const nlohmann::json& message) = 0;

  virtual void SetOnlineStatus(int status) = 0;
  // Followed users' presence arrives through OnPresence, starting with their current status.
  virtual void AddFriends(const std::vector<std::string>& userIds) = 0;
  virtual void RemoveFriends(const std::vector<std::string>& userIds) = 0;
};

// The service's canonical form of a channel name or user id: ASCII letters in lower case.
std::string CanonicalName(std::string_view name);

}  // namespace platform::chat
