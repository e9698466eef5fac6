#pragma once
// The player's event challenges: those joined and not yet finished, the unlocked ones, the free
// first join of "ROOKIE", and the challenge whose match is being played or waits to be judged.
// Saved with the profile as the "Events" block under "ET". Kept across scene loads.
#include <cstdint>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "accounts/profile/UserData.h"
#include "common/Enums.h"
#include "engine/core/Component.h"
#include "engine/core/Singleton.h"
#include "progression/events/ChallengeInfo.h"

namespace quorrel {

class EventsHandler : public engine::Cloneable<EventsHandler>, public engine::DeviceSingleton<EventsHandler> {
 public:
  static constexpr std::string_view kPrefsKey = "Events";
  static constexpr std::string_view kDataKey = "ET";

  // An event match is being played or waits to be judged at the main menu; the match settings
  // follow it, so the match counts no statistics and no leaderboard win.
  static bool IsPlaying();
  static void SetPlaying(bool playing);
  static EventGameStatus ActiveChallengeStatus();
  static void SetActiveChallengeStatus(EventGameStatus status);

  // The joined record, or a fresh one from the catalogue; none for an id outside 0-9.
  std::optional<ChallengeInfo> GetChallengeInfo(std::int32_t id) const;
  ChallengeInfo* JoinedChallenge(std::int32_t id);
  // The joined challenge being played; none when there is none.
  ChallengeInfo* ActiveChallenge();

  bool IsUnlocked(const ChallengeInfo& info) const;
  void UnlockChallenge(std::int32_t id);
  // Joins from zero; reports to the statistics and the daily tasks. False for an id outside 0-9.
  bool JoinChallengeInfo(const ChallengeInfo& info);
  // Drops a joined challenge; one with every win reached counts as won in the statistics.
  void RemoveChallenge(std::int32_t id);

  // The match of a joined challenge begins: it becomes the active one, its result unknown. Saved
  // at once, so a match that never reports its end counts as lost.
  bool StartChallengeMatch(std::int32_t id);
  // The local player's result of the event match being played (saved at once).
  void RecordResult(EventGameStatus status);
  // The event match waiting to be judged: a recorded win adds a win, anything else a loss; the
  // match is judged once (saved before anything is shown). The judged record, or none.
  ChallengeInfo* EvaluateActiveChallenge();

  UserData GetEventsData(UserData data = UserData::object()) const;
  // Replaces everything from "ET"; entries that are malformed or name no challenge are skipped and
  // counts beyond a challenge's end are cut to it, each with a log line.
  void SetEventsData(const UserData* data);

  std::map<std::int32_t, ChallengeInfo> challenges;
  std::vector<std::int32_t> unlocked;
  bool isFreeChallenge = true;
  std::optional<std::int32_t> activeChallengeId;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Reset();
  bool ownsBlock_ = false;
};

}  // namespace quorrel
