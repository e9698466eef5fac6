// Feeds arbitrary bytes to the loading of a stored inventory block as the preferences hand it on:
// the bounded parse of the block's text, then its saved list read over the defaults. Nothing may
// crash, hang or throw, and what was read saves and reads back the same.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "accounts/profile/UserData.h"
#include "economy/inventory/ItemCounts.h"
#include "engine/core/Device.h"

namespace {

// A device for the log, on a data directory of its own that goes with the run.
struct Fixture {
  std::filesystem::path dataDir =
      std::filesystem::temp_directory_path() / ("quorrel-inventory-fuzz-" + std::to_string(::getpid()));
  engine::Device device{engine::DeviceOptions{.name = "fuzz", .dataDir = dataDir, .randomSeed = 1, .echoLog = false}};
  engine::DeviceScope scope{device};
  ~Fixture() {
    std::error_code ignored;
    std::filesystem::remove_all(dataDir, ignored);
  }
};

void Require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Fixture fixture;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto block = quorrel::ParseMap(text);
  if (!block) return 0;
  const quorrel::UserData* list = quorrel::ReadList(block.value(), "II");
  if (!list) return 0;
  const quorrel::UserData saved = quorrel::ItemCounts::FromList(*list).ToList();
  Require(quorrel::ItemCounts::FromList(saved).ToList() == saved);
  (void)quorrel::ToJsonText(saved);
  return 0;
}
