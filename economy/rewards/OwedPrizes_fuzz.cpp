// Feeds arbitrary bytes to the reading of the owed prizes as the preferences hold them: the
// bounded parse of the stored list, then each entry's prize text. Nothing may crash, hang or
// throw, and every prize that was read writes and reads back the same.
#include <cstdint>
#include <string_view>

#include "accounts/prefs/AppPrefs.h"
#include "economy/rewards/PendingRewards.h"
#include "engine/testing/FuzzDevice.h"

namespace {

using engine::Require;

void RequireRoundTrip(const quorrel::Prize& prize) {
  const auto again = quorrel::Prize::FromText(prize.ToText());
  Require(again.has_value() && *again == prize);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static engine::FuzzDevice device("owed-prizes");
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (const auto prize = quorrel::Prize::FromText(text)) RequireRoundTrip(*prize);
  quorrel::AppPrefs::SetString(quorrel::PendingRewards::kPrefsKey, text);
  const auto owed = quorrel::PendingRewards::All();
  Require(owed.size() <= quorrel::PendingRewards::kMaxOwed);
  for (const quorrel::OwedPrize& o : owed) RequireRoundTrip(o.prize);
  return 0;
}
