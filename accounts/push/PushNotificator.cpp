/*
 * Registers a push token for the signed-in user, then keeps asking the cloud for that user's
 * messages and logs the new ones. Update drives it all: it notices a change of user, then starts
 * at most one request at a time, a registration first and listening after that. The answers arrive
 * later through callbacks, which clear `busy_` so that the next Update can go on. Each request
 * carries the generation it was started in, and an answer from an earlier generation is dropped.
 */
#include "accounts/push/PushNotificator.h"

#include <sodium.h>

#include <chrono>
#include <limits>
#include <nlohmann/json.hpp>

#include "accounts/cloud/CloudConnection.h"
#include "accounts/time/HttpDate.h"
#include "engine/core/Device.h"
#include "engine/core/LogQuote.h"
#include "engine/core/Ref.h"

namespace quorrel {

namespace {

// A fresh token for each run, as a push service hands out; its value is never logged.
std::string NewPushToken() {
  unsigned char bytes[24];
  randombytes_buf(bytes, sizeof bytes);
  // Two hex digits for each byte and one place for the closing zero: 24 bytes need 49 characters.
  char hex[sizeof bytes * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
  return std::string("qp1-") + hex;
}

double Now() { return engine::Device::Current().GetClock().RealTime(); }

}  // namespace

void PushNotificator::Awake() {
  RegisterInstance(this);
  token_ = NewPushToken();
}

void PushNotificator::OnDestroy() { ClearInstance(this); }

void PushNotificator::Update() {
  CloudConnection* connection = CloudConnection::Instance();
  if (!connection) return;
  const auto& session = connection->Client().Session();
  const std::string uid = session ? session->uid : std::string();
  // A new user, or none, starts over. Raising the generation makes answers still under way
  // harmless, so `busy_` can be cleared at once without waiting for them.
  if (uid != uid_) {
    uid_ = uid;
    ++generation_;
    registered_ = busy_ = sawSnapshot_ = false;
    version_.reset();
    lastMessage_ = 0;
    // Until a registration sets the real time, no message can count as sent during this run.
    registeredAtMs_ = std::numeric_limits<std::int64_t>::max();
    retryAt_ = 0;
  }
  if (uid_.empty() || busy_ || Now() < retryAt_) return;
  if (!registered_) Register();
  else Listen();
}

void PushNotificator::Register() {
  busy_ = true;
  // The answer may come after this component is gone, so the callback holds a Ref and checks it
  // before touching any member.
  engine::Ref<PushNotificator> self = this;
  const std::uint64_t generation = generation_;
  CloudConnection::Instance()->Client().RegisterPush(token_, [self, generation](const platform::cloud::CloudAnswer& answer) {
    PushNotificator* push = self.get();
    if (!push || push->generation_ != generation) return;
    push->busy_ = false;
    if (!answer.ok()) {
      engine::DeviceLog().Warning("Push registration failed: " + (answer.failed ? std::string("no answer") : answer.error));
      push->retryAt_ = Now() + kRetrySeconds;
      return;
    }
    push->registered_ = true;
    // The server's clock at registration divides earlier runs' messages from this run's.
    const auto serverNow = ParseHttpDate(answer.date);
    // Without a readable date the limit becomes 0, so a first look then takes any message with a
    // time from 0 on as new.
    push->registeredAtMs_ = serverNow ? std::chrono::duration_cast<std::chrono::milliseconds>(serverNow->time_since_epoch()).count() : 0;
    engine::DeviceLog().Info("Received Registration Token: ");
  });
}

void PushNotificator::Listen() {
  busy_ = true;
  engine::Ref<PushNotificator> self = this;
  const std::uint64_t generation = generation_;
  CloudConnection::Instance()->Client().Listen(
      "push", uid_, version_,
      [self, generation](const platform::cloud::CloudAnswer& answer) {
        PushNotificator* push = self.get();
        if (!push || push->generation_ != generation) return;
        push->busy_ = false;
        // No retry delay is set, so the next Update listens again with the same version.
        if (answer.status == 204) return;  // nothing new in this wait
        if (!answer.ok() || !answer.body.is_object()) {
          push->retryAt_ = Now() + kRetrySeconds;
          return;
        }
        if (const auto version = answer.body.find("version"); version != answer.body.end() && version->is_number_integer()) {
          // Sent with the next Listen, which then asks from this state on.
          push->version_ = version->get<std::int64_t>();
        }
        if (const auto fields = answer.body.find("fields"); fields != answer.body.end()) push->Deliver(*fields);
      },
      kListenWaitMs);
}

void PushNotificator::Deliver(const nlohmann::json& fields) {
  // The first look is used up even when it holds no messages, so everything in later answers
  // counts as new.
  const bool first = !sawSnapshot_;
  sawSnapshot_ = true;
  if (!fields.is_object()) return;
  // Messages kept from before this run were meant for earlier runs; in the first look, only those
  // sent since this run registered are new (the server's date has whole seconds, so the second of
  // the registration counts as new).
  const auto messages = fields.find("messages");
  if (messages == fields.end() || !messages->is_array()) return;
  for (const auto& message : *messages) {
    if (!message.is_object()) continue;
    const auto number = message.find("n");
    const auto from = message.find("from");
    if (number == message.end() || !number->is_number_integer() || from == message.end() || !from->is_string()) continue;
    const std::int64_t n = number->get<std::int64_t>();
    // The list can repeat messages already handled, so only rising numbers pass: after 5, a 4 or
    // another 5 is skipped. The mark also moves for old messages that are not logged, which keeps
    // the next look from reporting them.
    if (n <= lastMessage_) continue;
    lastMessage_ = n;
    const auto at = message.find("at");
    const bool sentThisRun = at != message.end() && at->is_number_integer() && at->get<std::int64_t>() >= registeredAtMs_;
    if (!first || sentThisRun) engine::DeviceLog().Info("Received a new message from: " + engine::QuoteForLog(from->get<std::string>()));
  }
}

}  // namespace quorrel
