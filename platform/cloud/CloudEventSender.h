#pragma once
// Usage events on their way to the backend: Add only queues (cheap, on the frame loop); Poll sends
// a batch when one is due, and the client carries it off the frame loop. While the backend cannot
// be reached the queue stays bounded: the oldest events go first, and their count is reported
// with the next batch that gets through.
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/cloud/CloudClient.h"

namespace platform::cloud {

class CloudEventSender {
 public:
  using SteadyNow = std::function<std::chrono::steady_clock::time_point()>;
  struct Options {
    std::size_t maxQueued = 1000;
    std::size_t batchSize = 50;
    std::chrono::milliseconds interval{5000};     // a smaller batch waits at most this long
    std::chrono::milliseconds retryAfter{30000};  // after a failed batch
  };

  CloudEventSender(CloudClient& client, Options options, SteadyNow now = std::chrono::steady_clock::now);

  // An event name (already checked by the caller) with the wall clock's time now.
  void Add(std::string_view name);
  void Poll();

  std::size_t Queued() const { return queued_.size(); }
  std::int64_t Dropped() const { return dropped_; }  // dropped and not reported yet
  bool Sending() const { return sending_; }

 private:
  void Keep(nlohmann::json event, bool atFront);

  CloudClient& client_;
  Options options_;
  SteadyNow now_;
  std::deque<nlohmann::json> queued_;
  std::int64_t dropped_ = 0;
  bool sending_ = false;
  std::chrono::steady_clock::time_point nextSend_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // a completion after the sender went does nothing
};

}  // namespace platform::cloud
