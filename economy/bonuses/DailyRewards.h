#pragma once
// The daily dispensers' state in the preferences: the free spin of the wheel, the seven-day bonus
// and the daily gift. The main menu re-arms them when the server clock starts a new day; the
// screens ask here what to show and collect here, so a repeated tap or a second open screen can
// never pay twice.
//
// Each collection changes its state key and pays in memory, then saves the profile once: the
// preferences file is replaced whole, so a kill before the save leaves the prize unpaid and still
// offered, and a kill after it leaves it paid and collected.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "economy/inventory/ItemInfo.h"

namespace quorrel {

struct DailyBonusReward {
  std::int32_t cash = 0;
  std::int32_t coins = 0;
  std::vector<ItemId> cards;
};

enum class CollectButton { Collected, WaitForIt, Collect };

class DailyRewards {
 public:
  static constexpr std::string_view kFreeSpinKey = "FreeSpinAvailable";
  static constexpr std::string_view kTodayBonusDayKey = "TodayBonusDay";
  static constexpr std::string_view kLastCollectedBonusDayKey = "LastCollectedBonusDay";
  static constexpr std::string_view kDailyGiftKey = "DailyGiftReward";
  static constexpr std::int32_t kCycleDays = 7;
  static constexpr std::int32_t kGiftWaiting = 0;
  static constexpr std::int32_t kGiftAvailable = 1;
  static constexpr std::int32_t kGiftCollected = 2;

  static const std::array<DailyBonusReward, kCycleDays>& BonusCycle();
  static const DailyBonusReward& Gift();

  // A new server day: the free spin and the gift are re-armed, and today's bonus is the day after
  // the last collected one.
  static void StartNewDay();

  // The stored indices, -1 for none; a value outside the cycle is logged and read as none.
  static std::int32_t TodayBonusDay();
  static std::int32_t LastCollectedBonusDay();
  static bool IsTodayBonusPending();
  static CollectButton BonusButton(std::int32_t index);
  // Pays today's bonus when it is pending; false, paying nothing, otherwise.
  static bool CollectBonus();

  // 0 waiting, 1 available, 2 collected; anything else is logged and read as waiting.
  static std::int32_t GiftState();
  static CollectButton GiftButton();
  // Pays the gift when it is available; false, paying nothing, otherwise.
  static bool CollectGift();

  static bool IsFreeSpinAvailable();
  // Uses the free spin and saves at once; false when there is none.
  static bool UseFreeSpin();
};

}  // namespace quorrel
