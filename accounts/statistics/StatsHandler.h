#pragma once
// Counts matches played and won by kind of match, and event challenges joined and completed per
// challenge. Saved with the profile as the "Stats" block: the user data key "ST" holds the eight
// counters as decimal texts and "E", the challenges by id, each {"P": joined, "W": completed}.
#include <cstdint>
#include <map>

#include "accounts/profile/UserData.h"
#include "common/Enums.h"
#include "engine/core/Component.h"
#include "engine/core/Singleton.h"

namespace quorrel {

struct EventStats {
  std::int32_t played = 0;
  std::int32_t won = 0;
  friend bool operator==(const EventStats&, const EventStats&) = default;
};

class StatsHandler : public engine::Cloneable<StatsHandler>, public engine::DeviceSingleton<StatsHandler> {
 public:
  static constexpr std::string_view kPrefsKey = "Stats";
  static constexpr std::string_view kDataKey = "ST";

  std::int32_t SinglePlayerPlayed = 0;
  std::int32_t SinglePlayerWon = 0;
  std::int32_t MultiplayerPlayed = 0;
  std::int32_t MultiplayerWon = 0;
  std::int32_t PrivatePlayed = 0;
  std::int32_t PrivateWon = 0;
  std::int32_t LanPlayed = 0;
  std::int32_t LanWon = 0;
  std::map<std::int32_t, EventStats> EventsStats;

  std::int64_t TotalPlayed() const;

  // isSingle counts in the single-player counters; otherwise LAN and Custom rooms have their own
  // and every other mode is an online match. Matches inside an event challenge are not counted.
  void AddGamePlayed(bool isSingle, GameMode mode);
  void AddGameWon(bool isSingle, GameMode mode);
  void AddEventPlayed(std::int32_t challengeId);
  void AddEventWon(std::int32_t challengeId);

  UserData GetData(UserData map = UserData::object()) const;
  // No map, or no "ST" in it: everything back to 0. A missing "E" keeps the challenges as they
  // are; a counter or challenge entry that is missing or not a count reads as 0.
  void SetData(const UserData* map);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  std::int32_t* Counter(bool isSingle, GameMode mode, bool won);

  bool ownsBlock_ = false;
};

}  // namespace quorrel
