#pragma once
// What a device needs to find its running match again after the app was closed, kept in the
// engine's settings store: the room, its rules, when the match started and where the room lives.
#include <cstdint>
#include <string>

namespace engine {
class SettingsStore;
}

namespace quorrel {

struct RejoinInfo {
  std::string currentRoom;  // "CurrentRoom"; empty: no match to rejoin
  bool isWildEnabled = false;  // "IsWildEnabled", 1 or 0
  bool is2v2 = false;          // "Is2v2", 1 or 0
  std::int64_t matchStartTime = 0;  // "MatchStartTime", ms since 1970-01-01 UTC as decimal text
  std::string cloudRegion;  // "CloudRegion"; empty on the local network

  void Save(engine::SettingsStore& store) const;
  // A missing or unreadable value reads as its default.
  static RejoinInfo Load(const engine::SettingsStore& store);
  static void ClearCurrentRoom(engine::SettingsStore& store);
};

// Rejoining is offered up to ten minutes after the match started. A start time in the future
// (the clock was set back) counts as expired: the difference is taken as an unsigned number.
inline constexpr std::uint64_t kRejoinWindowMs = 600000;
bool IsRejoinOffered(std::int64_t nowMs, std::int64_t matchStartTimeMs);

// The device clock in ms since 1970-01-01 UTC.
std::int64_t DeviceTimeMs();

}  // namespace quorrel
