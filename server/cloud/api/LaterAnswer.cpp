/*
 * Passes one answer between threads under a single mutex, so the answer and the callback may
 * arrive in either order.
 */
#include "server/cloud/api/LaterAnswer.h"

namespace cloud {

void LaterAnswer::Give(ApiResponse answer) {
  std::lock_guard lock(mutex_);
  if (answer_) return;  // the first answer stands
  answer_ = std::move(answer);
  given_.notify_all();
  if (ready_) ready_();
}

void LaterAnswer::WhenGiven(std::function<void()> ready) {
  std::lock_guard lock(mutex_);
  ready_ = std::move(ready);
  if (answer_) ready_();
}

ApiResponse LaterAnswer::Wait() {
  std::unique_lock lock(mutex_);
  given_.wait(lock, [this] { return answer_.has_value(); });
  // The optional stays engaged after the move, so a later Give is still ignored.
  return std::move(*answer_);
}

}  // namespace cloud
