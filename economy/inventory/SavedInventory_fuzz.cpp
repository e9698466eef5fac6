// Feeds arbitrary bytes to the loading of a stored inventory block as the preferences hand it on:
// the bounded parse of the block's text, then its saved list read over the defaults. Nothing may
// crash, hang or throw, and what was read saves and reads back the same.
#include <cstdint>
#include <string_view>

#include "accounts/profile/UserData.h"
#include "economy/inventory/ItemCounts.h"
#include "engine/testing/FuzzDevice.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static engine::FuzzDevice device("inventory");
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto block = quorrel::ParseMap(text);
  if (!block) return 0;
  const quorrel::UserData* list = quorrel::ReadList(block.value(), "II");
  if (!list) return 0;
  const quorrel::UserData saved = quorrel::ItemCounts::FromList(*list).ToList();
  engine::Require(quorrel::ItemCounts::FromList(saved).ToList() == saved);
  (void)quorrel::ToJsonText(saved);
  return 0;
}
