#pragma once
// The device a fuzz target runs every input on: quiet, seeded, current on the fuzzing thread, with
// its settings and preferences on a data directory of its own that goes when the run ends.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/core/Device.h"

namespace engine {

class FuzzDevice {
 public:
  // The data directory is named after the target and the process, so parallel runs stay apart.
  explicit FuzzDevice(const std::string& target)
      : dataDir_{std::filesystem::temp_directory_path() / ("quorrel-" + target + "-fuzz-" + std::to_string(::getpid()))} {}

  Device& device() { return device_; }

 private:
  // Removes the directory after the device has gone, which may still write to it as it closes.
  struct OwnedDirectory {
    std::filesystem::path path;
    ~OwnedDirectory() {
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    }
  };

  OwnedDirectory dataDir_;
  Device device_{DeviceOptions{.name = "fuzz", .dataDir = dataDir_.path, .randomSeed = 1, .echoLog = false}};
  DeviceScope scope_{device_};
};

// A broken rule stops the run, so the fuzzer keeps the input that broke it.
inline void Require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace engine
