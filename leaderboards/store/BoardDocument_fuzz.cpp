// Feeds arbitrary bytes to the reading of a board document's "players" as the cloud hands it on:
// the bounded parse, then the list's entries. Nothing may crash, hang or throw, and what was read
// writes back as entries that read the same.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/JsonLimits.h"
#include "leaderboards/store/LeaderboardPlayer.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto parsed = engine::ParseBoundedJson(text, engine::kStoredJsonLimits);
  if (!parsed) return 0;
  const auto players = quorrel::ParsePlayers(parsed.value());
  if (!players) return 0;
  quorrel::UserData written = quorrel::UserData::array();
  for (const auto& player : *players) written.push_back(player.ToDictionary());
  const auto again = quorrel::ParsePlayers(written);
  Require(again && again->size() == players->size());
  for (std::size_t i = 0; i < players->size(); ++i) {
    Require((*again)[i].uid == (*players)[i].uid && (*again)[i].wins == (*players)[i].wins);
  }
  return 0;
}
