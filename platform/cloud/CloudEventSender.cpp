/*
 * Queues named events with their time and sends them through a CloudClient in batches, one at a
 * time. Poll takes a batch off the front when it is full or its time has come; the completion, run
 * inside the client's own Poll, settles the loss count or puts the events back.
 */
#include "platform/cloud/CloudEventSender.h"

#include <memory>

namespace platform::cloud {

namespace {

std::int64_t UnixMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

CloudEventSender::CloudEventSender(CloudClient& client, Options options, SteadyNow now)
    : client_(client), options_(options), now_(std::move(now)), nextSend_(now_() + options_.interval) {}

// Events put back into a full queue are themselves the oldest and go first: with room for 5 and 4
// queued, returning a, b keeps b and drops a.
void CloudEventSender::Keep(nlohmann::json event, bool atFront) {
  if (atFront) {
    queued_.push_front(std::move(event));
  } else {
    queued_.push_back(std::move(event));
  }
  while (queued_.size() > options_.maxQueued) {
    queued_.pop_front();  // the oldest
    ++dropped_;
  }
}

void CloudEventSender::Add(std::string_view name) { Keep({{"name", name}, {"at", UnixMilliseconds()}}, false); }

void CloudEventSender::Poll() {
  // A loss count alone is worth sending an empty batch.
  if (sending_ || (queued_.empty() && dropped_ == 0)) return;
  const auto now = now_();
  if (queued_.size() < options_.batchSize && now < nextSend_) return;
  const std::size_t count = std::min(queued_.size(), options_.batchSize);
  auto batch = std::make_shared<std::vector<nlohmann::json>>(queued_.begin(), queued_.begin() + static_cast<std::ptrdiff_t>(count));
  queued_.erase(queued_.begin(), queued_.begin() + static_cast<std::ptrdiff_t>(count));
  const std::int64_t reported = dropped_;
  sending_ = true;
  std::weak_ptr<int> alive = alive_;
  client_.SendEvents(nlohmann::json(*batch), reported, [this, alive, batch, reported](const CloudAnswer& answer) {
    if (alive.expired()) return;
    sending_ = false;
    if (answer.ok()) {
      // Subtracts instead of clearing, as events may be dropped while the batch is away: 3
      // reported and 2 more leave 2.
      dropped_ -= reported;
      nextSend_ = now_() + options_.interval;
      return;
    }
    const bool worthRetrying = answer.failed || answer.status >= 500 || answer.status == 429;
    if (!worthRetrying) {
      // Refused as it stands: sending it again would be refused again.
      dropped_ += static_cast<std::int64_t>(batch->size());
      nextSend_ = now_() + options_.interval;
      return;
    }
    // Back to the front in their order; the bound still holds.
    for (auto event = batch->rbegin(); event != batch->rend(); ++event) Keep(std::move(*event), true);
    nextSend_ = now_() + options_.retryAfter;
  });
}

}  // namespace platform::cloud
