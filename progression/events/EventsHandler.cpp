/*
 * Keeps the player's event challenges and carries them through joining, matches, judging and
 * removal, and to and from the profile block. JoinChallengeInfo has to come before
 * StartChallengeMatch; RecordResult then notes the outcome, and EvaluateActiveChallenge turns it
 * into a win or a loss and ends the event match. The playing flag and the last result belong to
 * the device, while the joined records, the unlocks and the active id belong to the instance.
 * Loading starts from a reset state and checks ids and counts before keeping them.
 */
#include "progression/events/EventsHandler.h"

#include <algorithm>
#include <string>

#include "accounts/profile/FeatureBlocks.h"
#include "accounts/statistics/StatsHandler.h"
#include "common/AnalyticsController.h"
#include "common/EnumText.h"
#include "engine/core/Device.h"
#include "engine/core/LogQuote.h"
#include "progression/ProgressSave.h"
#include "progression/events/EventCatalogue.h"
#include "progression/tasks/DailyTaskController.h"
#include "table/match/MatchSettings.h"

namespace quorrel {

namespace {

// The defaults stand for no event match and no result yet. Started doubles as "no result", which
// judging counts as a loss.
struct PlayState {
  bool isPlaying = false;
  EventGameStatus status = EventGameStatus::Started;
};

// Looked up through the current device on each call, so several devices in one process keep
// separate flags and results.
PlayState& State() { return engine::Device::Current().Static<PlayState>(); }

void Repaired(const std::string& what) { engine::DeviceLog().Warning("Events: " + what); }

// Object keys are plain strings, so the key is wrapped as a value to pass the same range check as
// list items: "7" gives 7, "12" gives nothing.
std::optional<std::int32_t> ReadId(std::string_view text) {
  UserData value = std::string(text);
  return ReadIntValue(value, 0, kChallengeCount - 1);
}

}  // namespace

bool EventsHandler::IsPlaying() { return State().isPlaying; }

// Writes the flag and the match settings together; setting one alone would let a match count as an
// event in one place and as ordinary in the other.
void EventsHandler::SetPlaying(bool playing) {
  State().isPlaying = playing;
  MatchSettings::Current().IsEventMatch = playing;
}

EventGameStatus EventsHandler::ActiveChallengeStatus() { return State().status; }
void EventsHandler::SetActiveChallengeStatus(EventGameStatus status) { State().status = status; }

// The callbacks capture this, so the block must be unregistered before the object goes away. If
// registration fails, ownsBlock_ stays false and OnDestroy leaves the key alone.
void EventsHandler::Awake() {
  RegisterInstance(this);
  const auto registered = FeatureBlocks::Register({.prefsKey = std::string(kPrefsKey),
                                                   .get = [this](UserData data) { return GetEventsData(std::move(data)); },
                                                   .set = [this](const UserData* data) { SetEventsData(data); }});
  ownsBlock_ = registered.ok();
  if (!registered) engine::DeviceLog().Error("Events: " + registered.error().message);
}

void EventsHandler::OnDestroy() {
  if (ownsBlock_) FeatureBlocks::Unregister(kPrefsKey);
  ClearInstance(this);
}

// Returns a copy, so changing it does not change the saved progress; JoinedChallenge gives the
// record to change. The free fee is set on the copy, and the catalogue keeps its price.
std::optional<ChallengeInfo> EventsHandler::GetChallengeInfo(std::int32_t id) const {
  if (const auto joined = challenges.find(id); joined != challenges.end()) return joined->second;
  const ChallengeInfo* entry = CatalogueChallenge(id);
  if (!entry) return std::nullopt;
  ChallengeInfo fresh = *entry;
  if (id == kFreeChallengeId && isFreeChallenge) fresh.EntryFee = 0;
  return fresh;
}

// Points into the map, so it stays valid until that entry is erased by RemoveChallenge or Reset.
ChallengeInfo* EventsHandler::JoinedChallenge(std::int32_t id) {
  const auto joined = challenges.find(id);
  return joined == challenges.end() ? nullptr : &joined->second;
}

ChallengeInfo* EventsHandler::ActiveChallenge() { return activeChallengeId ? JoinedChallenge(*activeChallengeId) : nullptr; }

bool EventsHandler::IsUnlocked(const ChallengeInfo& info) const {
  return std::find(unlocked.begin(), unlocked.end(), info.Id) != unlocked.end();
}

void EventsHandler::UnlockChallenge(std::int32_t id) {
  if (!CatalogueChallenge(id) || std::find(unlocked.begin(), unlocked.end(), id) != unlocked.end()) return;
  unlocked.push_back(id);
}

// Takes nothing but the id from info and builds the record from the catalogue, so counts in a
// caller's copy are not carried over. Joining again replaces the existing record. Neither fee nor
// unlock is checked here, and nothing is saved.
bool EventsHandler::JoinChallengeInfo(const ChallengeInfo& info) {
  const ChallengeInfo* entry = CatalogueChallenge(info.Id);
  if (!entry) return false;
  ChallengeInfo joined = *entry;
  joined.Entered = true;
  challenges[info.Id] = joined;
  if (info.Id == kFreeChallengeId) isFreeChallenge = false;
  if (StatsHandler* stats = StatsHandler::Instance()) stats->AddEventPlayed(info.Id);
  if (DailyTaskController* tasks = DailyTaskController::Instance()) tasks->EventJoined(joined);
  AnalyticsController::LogEvent("ChallengeJoined_" + std::to_string(info.Id));
  return true;
}

void EventsHandler::RemoveChallenge(std::int32_t id) {
  const auto joined = challenges.find(id);
  if (joined == challenges.end()) return;
  // Read before the erase, which destroys the record.
  const bool won = joined->second.Wins >= joined->second.TargetWin;
  challenges.erase(joined);
  if (activeChallengeId == id) activeChallengeId.reset();
  if (won) {
    if (StatsHandler* stats = StatsHandler::Instance()) stats->AddEventWon(id);
  }
}

bool EventsHandler::StartChallengeMatch(std::int32_t id) {
  if (!JoinedChallenge(id)) {
    engine::DeviceLog().Error("Events: challenge " + std::to_string(id) + " is not joined; no event match");
    return false;
  }
  // The id, flag and cleared result are set before saving, so a reload in mid-match finds a
  // pending match without a result. Clearing also stops the previous match's win from being
  // counted here.
  activeChallengeId = id;
  SetPlaying(true);
  SetActiveChallengeStatus(EventGameStatus::Started);
  (void)SaveProgress();
  return true;
}

// Results outside an event match are ignored. The playing flag stays on, because judging needs it.
void EventsHandler::RecordResult(EventGameStatus status) {
  if (!IsPlaying()) return;
  SetActiveChallengeStatus(status);
  (void)SaveProgress();
}

ChallengeInfo* EventsHandler::EvaluateActiveChallenge() {
  ChallengeInfo* active = ActiveChallenge();
  if (!IsPlaying() || !active) return nullptr;
  if (ActiveChallengeStatus() == EventGameStatus::Won) {
    active->Wins = std::min(active->Wins + 1, active->TargetWin);
  } else {
    // Lose and Started both land here. The caps keep the counts within the challenge: with a
    // target of 3, a win at 3 stays 3.
    active->Loses = std::min(active->Loses + 1, active->MaxLoses);
  }
  // Judged once: a restart from here must not count the same match again.
  SetPlaying(false);
  (void)SaveProgress();
  return active;
}

// Replaces the "ET" key and keeps the other keys of data. Numbers are stored as text, and "-1"
// under "A" means no active challenge.
UserData EventsHandler::GetEventsData(UserData data) const {
  if (!data.is_object()) data = UserData::object();
  UserData block = UserData::object();
  block["F"] = isFreeChallenge ? "1" : "0";
  block["P"] = IsPlaying() ? "1" : "0";
  block["S"] = IntText(static_cast<std::int32_t>(ActiveChallengeStatus()));
  block["A"] = IntText(activeChallengeId.value_or(-1));
  UserData joined = UserData::array();
  for (const auto& [id, info] : challenges) {
    // One single-key object per challenge: {"3":["4","1"]} is challenge 3 with 4 wins and 1 loss.
    joined.push_back(UserData{{IntText(id), UserData::array({IntText(info.Wins), IntText(info.Loses)})}});
  }
  block["C"] = std::move(joined);
  UserData ids = UserData::array();
  for (const std::int32_t id : unlocked) ids.push_back(IntText(id));
  block["U"] = std::move(ids);
  data[std::string(kDataKey)] = std::move(block);
  return data;
}

void EventsHandler::Reset() {
  isFreeChallenge = true;
  challenges.clear();
  SetPlaying(false);
  activeChallengeId.reset();
  unlocked.clear();
}

// The joined list is read first, because the active id is accepted only if it is joined, and the
// playing flag only if there is an active id.
void EventsHandler::SetEventsData(const UserData* data) {
  Reset();
  const UserData* block = data && data->is_object() ? ReadMap(*data, kDataKey) : nullptr;
  if (!block) {
    // A missing key passes quietly; a key holding something other than an object is logged.
    if (data && data->is_object() && data->contains(kDataKey)) Repaired("the saved state is not an object; nothing kept");
    return;
  }
  if (const UserData* joined = ReadList(*block, "C")) {
    for (const UserData& element : *joined) {
      // Each step runs only if the one before gave a value, so the single test of loses catches a
      // bad id, a short list and a bad count alike.
      const auto id = element.is_object() && !element.empty() ? ReadId(element.begin().key()) : std::nullopt;
      const UserData* counts = id ? &element.begin().value() : nullptr;
      const auto wins = counts && counts->is_array() && counts->size() >= 2 ? ReadIntValue((*counts)[0], 0) : std::nullopt;
      const auto loses = wins ? ReadIntValue((*counts)[1], 0) : std::nullopt;
      if (!loses) {
        Repaired("skipped the joined challenge " + engine::QuoteForLog(element.dump()));
        continue;
      }
      if (challenges.contains(*id)) {
        Repaired("skipped a second entry for challenge " + std::to_string(*id));
        continue;
      }
      ChallengeInfo info = *CatalogueChallenge(*id);
      info.Entered = true;
      // With a target of 3 and one allowed loss, ["9","4"] becomes 3 and 1.
      info.Wins = std::min(*wins, info.TargetWin);
      info.Loses = std::min(*loses, info.MaxLoses);
      if (info.Wins != *wins || info.Loses != *loses) {
        Repaired("challenge " + std::to_string(*id) + " held counts beyond its end; cut to its end");
      }
      challenges.emplace(*id, std::move(info));
    }
  }
  isFreeChallenge = ReadText(*block, "F").value_or("1") == "1";
  const auto status = ReadInt(*block, "S");
  const auto known = status ? EnumFromInt<EventGameStatus>(*status) : std::nullopt;
  if (status && !known) Repaired("unknown result " + std::to_string(*status) + " read as no result");
  SetActiveChallengeStatus(known.value_or(EventGameStatus::Started));
  // The range starts at -1 so that the stored "none" reads as a normal value and is passed over
  // without a log line.
  const auto active = ReadInt(*block, "A", -1, kChallengeCount - 1);
  if (active && *active >= 0) {
    if (challenges.contains(*active)) {
      activeChallengeId = *active;
    } else {
      Repaired("the active challenge " + std::to_string(*active) + " is not joined; dropped");
    }
  }
  const bool playing = ReadText(*block, "P").value_or("0") == "1";
  if (playing && !activeChallengeId) Repaired("an event match without its challenge is dropped");
  SetPlaying(playing && activeChallengeId.has_value());
  if (const UserData* ids = ReadList(*block, "U")) {
    for (const UserData& text : *ids) {
      const auto id = ReadIntValue(text, 0, kChallengeCount - 1);
      // Repeated ids are dropped silently by UnlockChallenge: "3","3" leaves one 3.
      if (id) UnlockChallenge(*id);
      else Repaired("skipped the unlocked id " + engine::QuoteForLog(text.dump()));
    }
  }
}

}  // namespace quorrel
