#pragma once
// Push messages from the cloud backend. Once an account is signed in (a guest's anonymous one
// too), this install's push token is registered with the backend; the backend's answer is the
// token event, logged without the token's value. The account's messages arrive on its listener
// channel, the "push"/{uid} document that the operator's sends append to; each new one is logged
// with its sender. Nothing else is done with either. Signing in to another account starts over.
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"
#include "engine/core/Singleton.h"

namespace quorrel {

class PushNotificator : public engine::Cloneable<PushNotificator>, public engine::DeviceSingleton<PushNotificator> {
 public:
  static constexpr double kRetrySeconds = 30;   // real time, after a failed registration or listen
  static constexpr std::int64_t kListenWaitMs = 25000;

  bool IsRegistered() const { return registered_; }
  // The highest message number seen for the current account (0: none yet).
  std::int64_t LastMessage() const { return lastMessage_; }

  PushNotificator() = default;
  PushNotificator(const PushNotificator& other) : Cloneable(other) {}

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Register();
  void Listen();
  // Logs the messages newer than the last one seen; of the first snapshot, only those sent since
  // this run registered.
  void Deliver(const nlohmann::json& fields);

  std::string uid_;  // the account being served
  std::string token_;
  bool registered_ = false;
  bool busy_ = false;  // a registration or listen is on its way
  bool sawSnapshot_ = false;
  std::optional<std::int64_t> version_;
  std::int64_t lastMessage_ = 0;
  std::int64_t registeredAtMs_ = std::numeric_limits<std::int64_t>::max();  // by the server's clock
  double retryAt_ = 0;
  std::uint64_t generation_ = 0;  // answers for an account no longer served are dropped
};

}  // namespace quorrel
