#pragma once
// The reward popups of a device, one at a time: each offer records its prize as owed, saves, and
// queues its popup; the next opens when the previous has closed. At start the menu presents the
// prizes a previous run still owed.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "economy/inventory/ItemInfo.h"
#include "economy/rewards/Prize.h"
#include "engine/core/Routine.h"

namespace quorrel {

class RewardPopups {
 public:
  static constexpr std::string_view kGameWinnerText = "Congratulations on your win! Here's your reward.";

  // Owes the prize, saves, and queues its popup; the ticket.
  static std::int64_t Offer(const Prize& prize, std::string_view description);
  static std::int64_t OfferCurrency(CurrencyType currency, std::int32_t amount, std::string_view description);
  static std::int64_t OfferItem(ItemId item, std::string_view description);
  // A legendary scratch card, with "Hurray! You've leveled up - ..." as its text. Owing records it
  // only (the caller saves it with the level); offering also saves and presents it.
  static std::int64_t OweLevelUp(std::int32_t level);
  static std::int64_t OfferLevelUp(std::int32_t level);
  // A drawn game-winner prize.
  static std::int64_t OfferGameWinner();
  static std::string LevelUpText(std::int32_t level);

  // Queues the popup of a prize that is already owed (and saved with its cost).
  static void Present(std::int64_t ticket);
  // Queues every owed prize that is not queued or shown yet.
  static void PresentOwed();
  // The prize is no longer owed, or its popup is gone for good.
  static bool IsSettled(std::int64_t ticket);
  // Ends when the prize is settled.
  static engine::Routine WaitUntilSettled(std::int64_t ticket);

  // Called by the popup as it goes.
  static void PopupClosed(std::int64_t ticket);

 private:
  static void OpenNext();
};

}  // namespace quorrel
