#pragma once
// Test support: a cloud client whose calls travel on another client's transport (a real server's
// or the embedded backend's), with the answers to one request path held back until the test lets
// them go, so that an answer can be made to arrive after one that was asked for later.
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/cloud/CloudClient.h"

namespace platform::cloud::testing {

class HeldBackCloudClient final : public CloudClient {
 public:
  explicit HeldBackCloudClient(std::unique_ptr<CloudClient> transport) : transport_(std::move(transport)) {}
  ~HeldBackCloudClient() override { StopDelivery(); }

  // From now on the answers of calls to this path ("/v1/auth/anonymous") wait for Release.
  void HoldBack(std::string target) {
    std::lock_guard lock(mutex_);
    heldTarget_ = std::move(target);
  }
  // How many held answers have arrived from the transport.
  std::size_t HeldAnswers() {
    std::lock_guard lock(mutex_);
    return held_.size();
  }
  // Hands the held answers on (their completions run at the next Poll) and holds no more.
  void Release() {
    std::vector<std::function<void()>> held;
    {
      std::lock_guard lock(mutex_);
      held.swap(held_);
      heldTarget_.clear();
    }
    for (auto& deliver : held) deliver();
  }

 protected:
  void Start(Call call, std::function<void(CloudAnswer)> finished) override {
    bool hold = false;
    {
      std::lock_guard lock(mutex_);
      hold = !heldTarget_.empty() && call.target == heldTarget_;
    }
    if (!hold) return StartThrough(*transport_, std::move(call), std::move(finished));
    StartThrough(*transport_, std::move(call), [this, finished = std::move(finished)](CloudAnswer answer) {
      std::lock_guard lock(mutex_);
      held_.push_back([finished, answer = std::move(answer)] { finished(answer); });
    });
  }

 private:
  std::mutex mutex_;
  std::string heldTarget_;
  std::vector<std::function<void()>> held_;
  std::unique_ptr<CloudClient> transport_;  // last: it stops its worker before the rest goes
};

}  // namespace platform::cloud::testing
