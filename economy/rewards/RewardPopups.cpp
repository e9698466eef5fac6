/*
 * Turns prizes into tickets and walks each ticket through a queue. PendingRewards holds the debt
 * itself, while the queue holds ticket numbers only and decides which popup is up. Present adds a
 * ticket, OpenNext moves the front one to showing, and the popup reports back through PopupClosed,
 * which frees the slot and calls OpenNext again.
 */
#include "economy/rewards/RewardPopups.h"

#include <algorithm>

#include "economy/PlayerSave.h"
#include "economy/inventory/InventoryHandler.h"
#include "economy/rewards/PendingRewards.h"
#include "economy/rewards/PrizeDraws.h"
#include "economy/rewards/RewardPopupUI.h"
#include "engine/core/Device.h"

namespace quorrel {

namespace {

// showing is 0 while no popup is up, so 0 cannot serve as a ticket: IsQueued would find it queued
// whenever the slot is free.
struct PopupQueue {
  std::deque<std::int64_t> waiting;
  std::int64_t showing = 0;
};

PopupQueue& Queue() { return engine::Device::Current().Static<PopupQueue>(); }

bool IsQueued(std::int64_t ticket) {
  const PopupQueue& queue = Queue();
  return queue.showing == ticket || std::find(queue.waiting.begin(), queue.waiting.end(), ticket) != queue.waiting.end();
}

}  // namespace

std::int64_t RewardPopups::Offer(const Prize& prize, std::string_view description) {
  const std::int64_t ticket = PendingRewards::Owe(prize, description);
  // The debt is saved before its popup can open, so a kill while the popup is up still finds it at
  // the next start.
  SavePlayerState();
  Present(ticket);
  return ticket;
}

std::int64_t RewardPopups::OfferCurrency(CurrencyType currency, std::int32_t amount, std::string_view description) {
  return Offer(Prize::Currency(currency, amount), description);
}

std::int64_t RewardPopups::OfferItem(ItemId item, std::string_view description) {
  return Offer(Prize::Item(item), description);
}

std::string RewardPopups::LevelUpText(std::int32_t level) {
  return "Hurray! You've leveled up - <color=#E2CF71>" + std::to_string(level) + "</color>.\nHere's your reward -";
}

std::int64_t RewardPopups::OweLevelUp(std::int32_t level) {
  return PendingRewards::Owe(Prize::Item(InventoryHandler::C_LegendaryScratch), LevelUpText(level));
}

std::int64_t RewardPopups::OfferLevelUp(std::int32_t level) {
  return OfferItem(InventoryHandler::C_LegendaryScratch, LevelUpText(level));
}

std::int64_t RewardPopups::OfferGameWinner() {
  return Offer(DrawGameWinnerPrize(engine::Device::Current().Random()), kGameWinnerText);
}

void RewardPopups::Present(std::int64_t ticket) {
  if (IsQueued(ticket)) return;
  Queue().waiting.push_back(ticket);
  OpenNext();
}

void RewardPopups::PresentOwed() {
  for (const OwedPrize& owed : PendingRewards::All()) Present(owed.ticket);
}

// Either half is enough: a paid prize is settled even while its popup is still closing, and one
// whose popup failed to open is settled though still owed, so a waiter does not hang.
bool RewardPopups::IsSettled(std::int64_t ticket) { return !IsQueued(ticket) || !PendingRewards::IsOwed(ticket); }

engine::Routine RewardPopups::WaitUntilSettled(std::int64_t ticket) {
  co_await engine::WaitUntil([ticket] { return IsSettled(ticket); });
}

void RewardPopups::PopupClosed(std::int64_t ticket) {
  PopupQueue& queue = Queue();
  // A report from a popup that does not hold the slot must not free it, or a second popup would
  // open over the first.
  if (queue.showing != ticket) return;
  queue.showing = 0;
  OpenNext();
}

void RewardPopups::OpenNext() {
  PopupQueue& queue = Queue();
  while (queue.showing == 0 && !queue.waiting.empty()) {
    const std::int64_t next = queue.waiting.front();
    queue.waiting.pop_front();
    if (!PendingRewards::IsOwed(next)) continue;
    // The slot is taken before ShowUI runs, so a Present made meanwhile only queues its ticket.
    queue.showing = next;
    if (!RewardPopupUI::ShowUI(next)) queue.showing = 0;  // logged; it stays owed for the next start
  }
}

}  // namespace quorrel
