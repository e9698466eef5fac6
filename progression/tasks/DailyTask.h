#pragma once
// One task of the daily pool: which hook may advance it, its target and reward, and where its
// button takes the player while the target is not reached.
#include <cstdint>
#include <string>

#include "economy/rewards/ChallengeRewards.h"

namespace quorrel {

enum class DailyTaskCategory : std::int32_t { WatchAd, Invite, Events, Match, Inventory, Miscellaneous };

// Where a task's button leads: a main-menu button pressed by name, or one of the other screens.
enum class TaskDestination { MenuButton, AdvertForCoins, AdvertForCash, EventsScreen, OptionsScreen, SpinWheel };

struct TaskGoTo {
  TaskDestination destination = TaskDestination::MenuButton;
  std::string menuButton;  // for MenuButton
};

struct DailyTask {
  DailyTaskCategory Category = DailyTaskCategory::Miscellaneous;
  std::string Id;
  std::string Title;
  std::int32_t Target = 1;
  std::int32_t Progress = 0;  // may pass the target
  ChallengeRewards Reward;
  bool IsPrizeCollected = false;
  TaskGoTo OnEnter;

  bool IsComplete() const { return Progress >= Target; }
  // Adds to the progress (saturating); reaching the target raises the task alert.
  void AddProgress(std::int32_t amount);
  void Reset();
};

}  // namespace quorrel
