#pragma once
// A headless phone that can be killed and started again on its data directory, as the system does
// to an app: each restart makes a new device current on the same directory. The earlier devices are
// kept, never stepped again, until the end, the first keeping the directory it made.
#include <memory>
#include <utility>
#include <vector>

#include "engine/testing/Harness.h"

namespace engine {

class RestartableHarness {
 public:
  explicit RestartableHarness(Harness::Options options = {}) : options_(std::move(options)) { Start(); }

  Harness& operator*() { return *current_; }
  Harness* operator->() { return current_.get(); }

  // The next run, current from now on, with the first run's options on its data directory.
  Harness& Restart() {
    options_.dataDir = current_->DataDir();
    scope_.reset();
    previous_.push_back(std::move(current_));
    Start();
    return *current_;
  }

 private:
  void Start() {
    current_ = std::make_unique<Harness>(options_);
    scope_ = std::make_unique<DeviceScope>(current_->device());
  }

  Harness::Options options_;
  // Declared first so that they go last: the current device closes before the directory goes.
  std::vector<std::unique_ptr<Harness>> previous_;
  std::unique_ptr<Harness> current_;
  std::unique_ptr<DeviceScope> scope_;
};

}  // namespace engine
