#pragma once
// One event challenge: the catalogue's fixed part and the player's progress in it.
#include <cstdint>
#include <string>
#include <vector>

#include "common/Enums.h"
#include "economy/rewards/ChallengeRewards.h"

namespace quorrel {

struct ChallengeInfo {
  std::int32_t Id = 0;
  std::string Title;
  std::string Description;  // English, like the title; shown in the language in force
  std::string Rules;        // the line of rules shown under the description
  ChallengeRewards TotalReward;
  std::vector<ChallengeRewards> ProgressRewards;  // by increasing WinsRequired
  std::int32_t TargetWin = 1;
  std::int32_t Wins = 0;
  std::int32_t MaxLoses = 1;
  std::int32_t Loses = 0;
  bool Entered = false;
  std::int32_t EntryFee = 0;    // coins
  std::int32_t UnlockCost = 0;  // cash; 0 = always unlocked
  EventGameType EventType = EventGameType::SinglePlayer;

  bool IsFinished() const { return Wins >= TargetWin || Loses >= MaxLoses; }
};

}  // namespace quorrel
