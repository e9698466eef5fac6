/*
 * Stores and reloads the details of a running match and decides by the clock whether returning to
 * it is still offered. Save and Load must agree on the key names and on the 1 or 0 form of the
 * flags.
 */
#include "multiplayer/sync/RejoinInfo.h"

#include <charconv>
#include <chrono>

#include "engine/core/SettingsStore.h"

namespace quorrel {

void RejoinInfo::Save(engine::SettingsStore& store) const {
  store.SetString("CurrentRoom", currentRoom);
  store.SetInt("IsWildEnabled", isWildEnabled ? 1 : 0);
  store.SetInt("Is2v2", is2v2 ? 1 : 0);
  store.SetString("MatchStartTime", std::to_string(matchStartTime));
  store.SetString("CloudRegion", cloudRegion);
  (void)store.Save();
}

RejoinInfo RejoinInfo::Load(const engine::SettingsStore& store) {
  RejoinInfo info;
  info.currentRoom = store.GetString("CurrentRoom");
  info.isWildEnabled = store.GetInt("IsWildEnabled", 0) == 1;
  info.is2v2 = store.GetInt("Is2v2", 0) == 1;
  const std::string start = store.GetString("MatchStartTime", "0");
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(start.data(), start.data() + start.size(), value);
  // The whole text must be a number: "12x" stops early and gives 0, as does a value too large for
  // 64 bits.
  info.matchStartTime = error == std::errc{} && end == start.data() + start.size() ? value : 0;
  info.cloudRegion = store.GetString("CloudRegion");
  return info;
}

// Only the room is emptied; the other stored values stay until the next Save.
void RejoinInfo::ClearCurrentRoom(engine::SettingsStore& store) {
  store.SetString("CurrentRoom", "");
  (void)store.Save();
}

bool IsRejoinOffered(std::int64_t nowMs, std::int64_t matchStartTimeMs) {
  // A start 1 ms ahead of now wraps to 2^64 - 1, far beyond the window.
  const auto elapsed = static_cast<std::uint64_t>(nowMs) - static_cast<std::uint64_t>(matchStartTimeMs);
  return elapsed <= kRejoinWindowMs;
}

std::int64_t DeviceTimeMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace quorrel
