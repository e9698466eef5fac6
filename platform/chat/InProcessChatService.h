#pragma once
// A chat service inside the process, for deterministic tests of several devices: one service
// object, one client per device. It behaves as the real service does for what the game relies on
// (channels with a subscriber limit that refuse a join when full, the subscriber list on entry,
// entry and leave notices, public messages to every subscriber including the sender, private
// messages, presence of followed users, lower-cased names, one session per user id) and injects
// faults on demand.
//
// Time is the service's own virtual clock, moved only by AdvanceTime, so delays never depend on
// the machine. Everything a client sends travels to the service (the sender's link delay), takes
// effect there in arrival order, and travels on to each receiver (the receiver's link delay); a
// receiver gets it from Service once it is due, in arrival order. Nothing is delivered on another
// thread. The service is locked inside, so devices may also run on threads of their own; listener
// calls are made outside the lock.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/chat/ChatClient.h"

namespace platform::chat {

// Faults of one device's link to the service.
struct LinkFaults {
  double delaySeconds = 0;   // each way
  double lossRate = 0;       // chance that a message sent or received over the link is lost
  double duplicateRate = 0;  // chance that a message received over the link arrives twice
};

// One message on its way to one receiver. channel is empty for a private message.
struct Delivery {
  std::string sender;
  std::string receiver;
  std::string channel;
  const nlohmann::json& message;
};

enum class DeliveryFate { Deliver, Drop, Duplicate };

class InProcessChatService {
 public:
  // The seed drives the random losses and duplicates.
  explicit InProcessChatService(std::uint64_t seed = 1);
  ~InProcessChatService();
  InProcessChatService(const InProcessChatService&) = delete;
  InProcessChatService& operator=(const InProcessChatService&) = delete;

  // A new client of this service; it may outlive the service (it is then disconnected).
  std::unique_ptr<ChatClient> NewClient();

  double Now() const;
  void AdvanceTime(double seconds);

  // Faults of a user's link, for the current and any later session of that user id.
  void SetLinkFaults(std::string_view userId, LinkFaults faults);
  // Decides the fate of each message delivery (after the link's own faults); null: deliver all.
  void SetDeliveryFilter(std::function<DeliveryFate(const Delivery&)> filter);

  // A frozen device gets nothing and sends nothing while its connection stays open: what others
  // send it waits at the service, what it sends waits on its side, both flow again on Thaw.
  void Freeze(std::string_view userId);
  void Thaw(std::string_view userId);
  // Closes the user's connection at once, as a crash does: the others get the leave notices and
  // the offline presence, its client reports the disconnection, what it had in flight is lost.
  void Kill(std::string_view userId);

  // A service that is down or refuses every login: connection attempts end in a disconnection.
  void SetRefusingLogins(bool refusing);

  // The service's own view, for checks: subscribers of a channel in a region ("" default).
  std::vector<std::string> ChannelSubscribers(std::string_view channel, std::string_view region = {}) const;
  bool IsOnline(std::string_view userId) const;

  // The region of a connection made with an empty one.
  static constexpr std::string_view kDefaultRegion = "local";
  static constexpr int kMaxSubscriberLimit = 100;
  static constexpr std::size_t kMaxMessageBytes = 256 * 1024;
  static constexpr std::size_t kMaxNameBytes = 128;

  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace platform::chat
