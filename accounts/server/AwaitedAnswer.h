#pragma once
// A cloud request's answer awaited by a routine on the main thread:
//
//   AwaitedAnswer read;
//   client.ReadDocument("users", uid, read.Completion());
//   auto arrived = read.Arrival();
//   co_await arrived;
//   const platform::cloud::CloudAnswer& answer = read.Answer();
//
// The slot is shared with the completion, so an answer that arrives after the routine was stopped
// lands harmlessly.
#include <memory>
#include <optional>

#include "engine/core/Routine.h"
#include "platform/cloud/CloudClient.h"

namespace quorrel {

class AwaitedAnswer {
 public:
  platform::cloud::CloudCompletion Completion() const {
    return [slot = slot_](const platform::cloud::CloudAnswer& answer) { *slot = answer; };
  }
  engine::RoutineWaitAwaiter Arrival() const {
    return engine::WaitUntil([slot = slot_] { return slot->has_value(); });
  }
  const platform::cloud::CloudAnswer& Answer() const { return **slot_; }

 private:
  std::shared_ptr<std::optional<platform::cloud::CloudAnswer>> slot_ =
      std::make_shared<std::optional<platform::cloud::CloudAnswer>>();
};

}  // namespace quorrel
