/*
 * Keeps the match and challenge counters and converts them to and from the user data block saved
 * with the profile. Awake offers GetData and SetData to FeatureBlocks, and OnDestroy withdraws
 * them. The Add methods raise one number at a time through Increment, while GetData and SetData
 * walk the same kCounters table, so that writing and reading agree on the keys. Bad stored values
 * are logged and read as 0 or skipped; they do not stop the load.
 */
#include "accounts/statistics/StatsHandler.h"

#include <array>
#include <limits>
#include <string>
#include <utility>

#include "accounts/profile/FeatureBlocks.h"
#include "engine/core/Device.h"
#include "engine/core/LogQuote.h"

namespace quorrel {

namespace {

constexpr std::int32_t kMaxCount = std::numeric_limits<std::int32_t>::max();

// A count never wraps round to negative.
void Increment(std::int32_t& count) {
  // At 2147483647 the count stays put; one more would be signed overflow, which is undefined.
  if (count < kMaxCount) ++count;
}

using CounterField = std::int32_t StatsHandler::*;
// The upper case letter is played, the lower case one won. The letters are the stored format:
// after renaming one, its saved count would read as 0. A new counter needs a row here to be saved,
// loaded and reset.
constexpr std::array<std::pair<const char*, CounterField>, 8> kCounters = {{
    {"S", &StatsHandler::SinglePlayerPlayed},
    {"s", &StatsHandler::SinglePlayerWon},
    {"M", &StatsHandler::MultiplayerPlayed},
    {"m", &StatsHandler::MultiplayerWon},
    {"P", &StatsHandler::PrivatePlayed},
    {"p", &StatsHandler::PrivateWon},
    {"L", &StatsHandler::LanPlayed},
    {"l", &StatsHandler::LanWon},
}};

// The prefix says where the key was found: "challenge 3 " with key "P" logs "Statistics: challenge
// 3 "P" is missing or not a count".
std::int32_t ReadCount(const UserData& map, const char* key, std::string_view where) {
  if (const auto count = ReadInt(map, key, 0)) return *count;
  engine::DeviceLog().Warning("Statistics: " + std::string(where) + "\"" + key + "\" is missing or not a count; 0 is used");
  return 0;
}

}  // namespace

void StatsHandler::Awake() {
  RegisterInstance(this);
  // Both callbacks capture this, so the block must be unregistered before the component is gone.
  const auto registered = FeatureBlocks::Register(
      {.prefsKey = std::string(kPrefsKey), .get = [this](UserData map) { return GetData(std::move(map)); },
       .set = [this](const UserData* map) { SetData(map); }});
  // Remembered so that OnDestroy does not remove a block that another owner holds under the same
  // key.
  ownsBlock_ = registered.ok();
  if (!registered) engine::DeviceLog().Error("Statistics: " + registered.error().message);
}

void StatsHandler::OnDestroy() {
  if (ownsBlock_) FeatureBlocks::Unregister(kPrefsKey);
  ClearInstance(this);
}

std::int64_t StatsHandler::TotalPlayed() const {
  // Widening the first term makes the whole sum 64-bit: four full counters give 8589934588, too
  // much for 32 bits. Wins are left out, as a won match is reported as played too.
  return std::int64_t{SinglePlayerPlayed} + MultiplayerPlayed + PrivatePlayed + LanPlayed;
}

std::int32_t* StatsHandler::Counter(bool isSingle, GameMode mode, bool won) {
  // Tested before the mode, so a single-player match in LAN mode counts as single-player.
  if (isSingle) return won ? &SinglePlayerWon : &SinglePlayerPlayed;
  switch (mode) {
    case GameMode::LAN:
      return won ? &LanWon : &LanPlayed;
    case GameMode::Custom:
      return won ? &PrivateWon : &PrivatePlayed;
    default:
      return won ? &MultiplayerWon : &MultiplayerPlayed;
  }
}

void StatsHandler::AddGamePlayed(bool isSingle, GameMode mode) { Increment(*Counter(isSingle, mode, false)); }
void StatsHandler::AddGameWon(bool isSingle, GameMode mode) { Increment(*Counter(isSingle, mode, true)); }
// The first use of an id creates its entry with both counts at 0, so a win without a join gives
// played 0, won 1.
void StatsHandler::AddEventPlayed(std::int32_t challengeId) { Increment(EventsStats[challengeId].played); }
void StatsHandler::AddEventWon(std::int32_t challengeId) { Increment(EventsStats[challengeId].won); }

// Works on its own copy of the map and replaces only "ST", so the keys of other blocks pass
// through. "E" is written even when empty; without it a later SetData would keep old challenges.
UserData StatsHandler::GetData(UserData map) const {
  UserData block = UserData::object();
  for (const auto& [key, field] : kCounters) block[key] = IntText(this->*field);
  UserData events = UserData::object();
  for (const auto& [id, stats] : EventsStats) {
    events[IntText(id)] = UserData{{"P", IntText(stats.played)}, {"W", IntText(stats.won)}};
  }
  block["E"] = std::move(events);
  map[std::string(kDataKey)] = std::move(block);
  return map;
}

void StatsHandler::SetData(const UserData* map) {
  const UserData* block = map ? ReadMap(*map, kDataKey) : nullptr;
  if (!block) {
    // A missing key is normal and resets silently; only a value of the wrong type is worth a
    // warning.
    if (map && map->contains(kDataKey)) engine::DeviceLog().Warning("Statistics: \"ST\" is not a map; all counts start at 0");
    for (const auto& [key, field] : kCounters) this->*field = 0;
    EventsStats.clear();
    return;
  }
  for (const auto& [key, field] : kCounters) this->*field = ReadCount(*block, key, "");
  // Must come before the clear, or a block without "E" would lose the challenges.
  if (!block->contains("E")) return;
  EventsStats.clear();
  const UserData* events = ReadMap(*block, "E");
  if (!events) {
    engine::DeviceLog().Warning("Statistics: \"E\" is not a map; no challenge counts");
    return;
  }
  for (const auto& [key, value] : events->items()) {
    // The id is a text key, so it is wrapped as a value to be parsed like any stored number.
    const auto id = ReadIntValue(UserData(key), 0);
    if (!id || !value.is_object()) {
      engine::DeviceLog().Warning("Statistics: the challenge entry \"" + engine::QuoteForLog(key) + "\" is skipped");
      continue;
    }
    const std::string where = "challenge " + key + " ";
    // An entry with only "P": "3" becomes played 3, won 0, with a warning for the missing "W".
    EventsStats[*id] = {ReadCount(value, "P", where), ReadCount(value, "W", where)};
  }
}

}  // namespace quorrel
