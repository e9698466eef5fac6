/*
 * Connects sources that know nothing of progression to the daily tasks and events. While enabled,
 * it is registered as a match observer and fills the chat, economy and inventory hooks with small
 * forwarding functions. Match reports first pass FirstTime, which drops repeats of the same deal;
 * chat, currency, wheel and card reports go through uncounted.
 */
#include "progression/ProgressReporter.h"

#include "economy/EconomyHooks.h"
#include "economy/inventory/InventoryHandler.h"
#include "progression/events/EventsHandler.h"
#include "progression/tasks/DailyTaskController.h"
#include "shell/emoticons/ChatTaskHooks.h"
#include "table/match/MatchSettings.h"

namespace quorrel {

namespace {

// True the first time a deal is seen by this counter.
bool FirstTime(std::int32_t& counted) {
  const std::int32_t deal = MatchSettings::Current().DealSerial;
  if (counted == deal) return false;
  counted = deal;
  return true;
}

// Looked up on every report instead of being captured, so the hooks hold no pointer to a
// controller that may be gone.
DailyTaskController* Tasks() { return DailyTaskController::Instance(); }

}  // namespace

void ProgressReporter::OnEnable() {
  MatchObservers::Add(this);
  ChatTaskHooks& chat = ChatTaskHooks::Current();
  chat.EmoticonUsed = [] {
    if (DailyTaskController* tasks = Tasks()) tasks->EmoticonUsed();
  };
  chat.ChatMessageUsed = [] {
    if (DailyTaskController* tasks = Tasks()) tasks->ChatMessageUsed();
  };
  EconomyHooks& economy = EconomyHooks::Current();
  economy.freeCurrencyEarned = [](std::int32_t amount, CurrencyType currency) {
    if (DailyTaskController* tasks = Tasks()) tasks->FreeCurrencyEarned(amount, currency);
  };
  economy.luckyWheelSpinned = [] {
    if (DailyTaskController* tasks = Tasks()) tasks->LuckyWheelSpinned();
  };
  // The listener is set only if the inventory handler exists at this moment; enabling without one
  // leaves used cards unreported.
  if (InventoryHandler* inventory = InventoryHandler::Instance()) {
    inventory->SetConsumedListener([](ItemId id) {
      if (DailyTaskController* tasks = Tasks()) tasks->InventoryCardConsumed(id);
    });
  }
}

void ProgressReporter::OnDisable() {
  MatchObservers::Remove(this);
  // The chat hooks are cleared as a whole, whereas in the economy hooks only the two members set
  // in OnEnable are emptied and others keep their values.
  ChatTaskHooks::Current() = {};
  EconomyHooks::Current().freeCurrencyEarned = {};
  EconomyHooks::Current().luckyWheelSpinned = {};
  if (InventoryHandler* inventory = InventoryHandler::Instance()) inventory->SetConsumedListener({});
}

void ProgressReporter::OnGamePlayed(const MatchReport& report) {
  if (!FirstTime(playedDeal_)) return;
  if (DailyTaskController* tasks = Tasks()) {
    tasks->GamePlayed(report.isSinglePlayer, report.mode, report.isEventMatch, report.withFriends);
  }
}

void ProgressReporter::OnGameWon(const MatchReport& report) {
  if (!FirstTime(wonDeal_)) return;
  if (DailyTaskController* tasks = Tasks()) {
    tasks->GameWon(report.isSinglePlayer, report.mode, report.isEventMatch, report.withFriends);
  }
}

void ProgressReporter::OnEventResult(EventGameStatus status) {
  if (!FirstTime(resultDeal_)) return;
  if (EventsHandler* events = EventsHandler::Instance()) events->RecordResult(status);
}

}  // namespace quorrel
