#pragma once
// The caption of a daily collect button.
#include <string>

#include "economy/bonuses/DailyRewards.h"

namespace quorrel {

inline std::string CollectCaption(CollectButton state) {
  switch (state) {
    case CollectButton::Collected: return "COLLECTED";
    case CollectButton::Collect: return "COLLECT";
    case CollectButton::WaitForIt: return "WAIT FOR IT";
  }
  return {};
}

}  // namespace quorrel
