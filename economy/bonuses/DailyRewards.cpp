/*
 * Keeps the daily rewards as a few integers in the preferences and pays from fixed tables.
 * StartNewDay arms the spin, the gift and one bonus index; each collect method checks its state
 * first, marks it used, credits the prize and saves once at the end. The button methods derive
 * what a screen shows from the same stored values, so no screen holds state of its own.
 */
#include "economy/bonuses/DailyRewards.h"

#include <string>

#include "accounts/prefs/AppPrefs.h"
#include "common/AnalyticsController.h"
#include "economy/PlayerSave.h"
#include "economy/inventory/InventoryHandler.h"
#include "economy/wallet/Global.h"
#include "engine/core/Device.h"

namespace quorrel {
namespace {

constexpr ItemId kSilver = InventoryHandler::C_SilverScratch;
constexpr ItemId kGolden = InventoryHandler::C_GoldenScratch;
constexpr ItemId kLegendary = InventoryHandler::C_LegendaryScratch;

// A stored value in [low, high], or `fallback` with a log line.
std::int32_t ReadChecked(std::string_view key, std::int32_t low, std::int32_t high, std::int32_t fallback) {
  const std::int32_t value = AppPrefs::GetInt(key, fallback);
  if (value >= low && value <= high) return value;
  engine::DeviceLog().Warning("Stored " + std::string(key) + " " + std::to_string(value) + " is out of range; using " +
                              std::to_string(fallback));
  return fallback;
}

// Changes the holdings without saving, so a caller must call SavePlayerState afterwards, once its
// state key is set too.
void Pay(const DailyBonusReward& reward) {
  if (InventoryHandler* inventory = InventoryHandler::Instance()) {
    for (ItemId card : reward.cards) inventory->PurchaseItem(card, 1);
  }
  if (reward.coins > 0) Global::CreditCurrency(CurrencyType::Coins, reward.coins);
  if (reward.cash > 0) Global::CreditCurrency(CurrencyType::Cash, reward.cash);
}

}  // namespace

const std::array<DailyBonusReward, DailyRewards::kCycleDays>& DailyRewards::BonusCycle() {
  // Each entry reads cash, coins, cards in the field order of DailyBonusReward: {1000, 0, {}} is
  // 1,000 cash and {0, 100, {}} is 100 coins.
  static const std::array<DailyBonusReward, kCycleDays> cycle{{
      {1000, 0, {}},
      {0, 100, {}},
      {0, 0, {kSilver}},
      {0, 0, {kGolden}},
      {5000, 0, {kGolden}},
      {0, 500, {kLegendary}},
      {0, 0, {kSilver, kGolden, kLegendary}},
  }};
  return cycle;
}

const DailyBonusReward& DailyRewards::Gift() {
  static const DailyBonusReward gift{5000, 500, {kLegendary, kGolden, kSilver}};
  return gift;
}

void DailyRewards::StartNewDay() {
  AppPrefs::SetInt(kFreeSpinKey, 1);
  AppPrefs::SetInt(kDailyGiftKey, kGiftAvailable);
  // Counts from the last collected day, so a skipped day is offered again. With none collected, -1
  // gives 0; after the last day, (6 + 1) % 7 gives 0 and the cycle restarts.
  AppPrefs::SetInt(kTodayBonusDayKey, (LastCollectedBonusDay() + 1) % kCycleDays);
  SavePlayerState();
}

std::int32_t DailyRewards::TodayBonusDay() { return ReadChecked(kTodayBonusDayKey, -1, kCycleDays - 1, -1); }

std::int32_t DailyRewards::LastCollectedBonusDay() {
  return ReadChecked(kLastCollectedBonusDayKey, -1, kCycleDays - 1, -1);
}

bool DailyRewards::IsTodayBonusPending() {
  const std::int32_t today = TodayBonusDay();
  // Inequality rather than "greater than" lets the wrap work: today 0 after a last collected 6 is
  // pending.
  return today >= 0 && today != LastCollectedBonusDay();
}

CollectButton DailyRewards::BonusButton(std::int32_t index) {
  // With no day armed today is -1, so indices 0 to 6 all read WaitForIt.
  const std::int32_t today = TodayBonusDay();
  if (index < today) return CollectButton::Collected;
  if (index > today) return CollectButton::WaitForIt;
  return index == LastCollectedBonusDay() ? CollectButton::Collected : CollectButton::Collect;
}

bool DailyRewards::CollectBonus() {
  // Today's index is paid, not the day after the last one: two open screens cannot pay tomorrow.
  if (!IsTodayBonusPending()) return false;
  const std::int32_t today = TodayBonusDay();
  // Marked before paying, and both before the single save, so the file gets the mark and the prize
  // together.
  AppPrefs::SetInt(kLastCollectedBonusDayKey, today);
  Pay(BonusCycle()[static_cast<std::size_t>(today)]);
  SavePlayerState();
  AnalyticsController::LogEvent("DailyBonusCollected_" + std::to_string(today));
  return true;
}

std::int32_t DailyRewards::GiftState() { return ReadChecked(kDailyGiftKey, kGiftWaiting, kGiftCollected, kGiftWaiting); }

CollectButton DailyRewards::GiftButton() {
  switch (GiftState()) {
    case kGiftCollected: return CollectButton::Collected;
    case kGiftAvailable: return CollectButton::Collect;
    default: return CollectButton::WaitForIt;
  }
}

bool DailyRewards::CollectGift() {
  if (GiftState() != kGiftAvailable) return false;
  AppPrefs::SetInt(kDailyGiftKey, kGiftCollected);
  Pay(Gift());
  SavePlayerState();
  AnalyticsController::LogEvent("DailyGiftCollected");
  return true;
}

bool DailyRewards::IsFreeSpinAvailable() { return AppPrefs::GetInt(kFreeSpinKey, 0) == 1; }

bool DailyRewards::UseFreeSpin() {
  if (!IsFreeSpinAvailable()) return false;
  AppPrefs::SetInt(kFreeSpinKey, 0);
  SavePlayerState();
  return true;
}

}  // namespace quorrel
