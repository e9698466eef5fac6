#pragma once
// An answer that another thread gives once the work behind it is done, so a request need not
// hold a thread while it waits: the HTTP server is told when it is ready, the game's embedded
// backend blocks for it. Thread-safe; the first answer given stands, and it is taken once.
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>

#include "server/cloud/api/ApiMessage.h"

namespace cloud {

class LaterAnswer {
 public:
  void Give(ApiResponse answer);
  // Runs once the answer is given (at once if it already was), on the giving thread and under
  // this object's lock: it must only hand the news on, and never call back into this object.
  void WhenGiven(std::function<void()> ready);
  // Blocks until the answer is given.
  ApiResponse Wait();

 private:
  std::mutex mutex_;
  std::condition_variable given_;
  std::optional<ApiResponse> answer_;
  std::function<void()> ready_;
};

}  // namespace cloud
