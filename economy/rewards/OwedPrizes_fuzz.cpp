// Feeds arbitrary bytes to the reading of the owed prizes as the preferences hold them: the
// bounded parse of the stored list, then each entry's prize text. Nothing may crash, hang or
// throw, and every prize that was read writes and reads back the same.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "accounts/prefs/AppPrefs.h"
#include "economy/rewards/PendingRewards.h"
#include "engine/core/Device.h"

namespace {

// A device for the log and the preferences, on a data directory of its own that goes with the run.
struct Fixture {
  std::filesystem::path dataDir =
      std::filesystem::temp_directory_path() / ("quorrel-owed-prizes-fuzz-" + std::to_string(::getpid()));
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

void RequireRoundTrip(const quorrel::Prize& prize) {
  const auto again = quorrel::Prize::FromText(prize.ToText());
  Require(again.has_value() && *again == prize);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Fixture fixture;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (const auto prize = quorrel::Prize::FromText(text)) RequireRoundTrip(*prize);
  quorrel::AppPrefs::SetString(quorrel::PendingRewards::kPrefsKey, text);
  const auto owed = quorrel::PendingRewards::All();
  Require(owed.size() <= quorrel::PendingRewards::kMaxOwed);
  for (const quorrel::OwedPrize& o : owed) RequireRoundTrip(o.prize);
  return 0;
}
