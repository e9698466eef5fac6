#pragma once
// The match settings that outlive a table: set by the start screens before the table scene loads
// and read by the rules. One set per device.
#include <cstdint>
#include <string>

#include "common/Enums.h"
#include "engine/core/Device.h"

namespace quorrel {

struct MatchSettings {
  bool IsWildCardEnabled = false;
  bool Is2v2 = false;
  GameMode Mode = GameMode::Default;
  bool IsPlayingWithFriend = false;
  // Seat of the dealer; -1 = none chosen yet. Kept for the whole run so matches rotate the deal.
  std::int32_t DealerIndex = -1;
  // Suffix of the voice clip names.
  std::string VoiceOver = "_Male";
  // On only for matches against computer players (the pause screen's switch). On at app start, so
  // a table opened straight away is a single-player match; the start screens set it per match.
  bool AllowPause = true;
  // An event challenge is being played.
  bool IsEventMatch = false;
  // Counts the deals of this run, so a match keeps one identity when its table is rebuilt (a late
  // repair after its end shows the end again), and the deal whose end paid its earnings.
  std::int32_t DealSerial = 0;
  std::int32_t PaidDealSerial = -1;

  static MatchSettings& Current() { return engine::Device::Current().Static<MatchSettings>(); }
};

}  // namespace quorrel
