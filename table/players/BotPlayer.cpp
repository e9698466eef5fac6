/*
 * Plays one move for a seat, chosen by its card count: five cards mean a draw, six a discard, and
 * any other count does nothing. The routine ends after a draw, so the discard needs another call.
 */
#include "table/players/BotPlayer.h"

#include <algorithm>

#include "engine/core/Device.h"
#include "table/cards/PseudoRandom.h"
#include "table/hands/TableHandler.h"
#include "table/match/GameController.h"
#include "table/match/MatchSettings.h"
#include "table/match/MatchSync.h"
#include "table/players/Player.h"
#include "table/rules/HandRules.h"
#include "table/timer/TimerHandler.h"

namespace quorrel {

double GetAIThinkingTime() {
  if (!MatchSync::Current().IsMultiplayer()) return 0.5;
  // The device's own generator is used here, not PseudoRandom, so a pause does not shift the
  // seeded sequence the card choice draws from.
  return static_cast<double>(engine::Device::Current().Random().Range(1.0f, 2.0f));
}

engine::Routine AIDiscard(Player& player, double delay) {
  if (!player.IsTimedOut) {
    if (auto* timer = TimerHandler::Instance()) timer->ShowTimer();
  }
  co_await engine::WaitForSeconds(delay);

  GameController& controller = *GameController::Instance();
  const bool wild = MatchSettings::Current().IsWildCardEnabled;
  // Read after the delay, so the choice rests on the hand as it is when the move is made.
  const std::vector<const Card*> held = player.HeldCards();

  if (held.size() == 5) {
    const Card* top = TableHandler::Instance() ? TableHandler::Instance()->TopCard() : nullptr;
    if (HandRules::ChooseDraw(held, top, wild) == HandRules::DrawChoice::TopDiscard) {
      controller.PickFromLive();
    } else {
      controller.PullCardFromDeck();
    }
    co_return;
  }
  if (held.size() != 6) co_return;

  std::vector<CardVisibility*> candidates;
  for (const Card* card : HandRules::DiscardCandidates(held, wild)) {
    for (CardVisibility* slot : player.hand->cards) {
      if (slot->card == card) candidates.push_back(slot);
    }
  }
  if (candidates.empty()) {
    // Only a winning hand has nothing to discard; it must be tested, never broken up.
    controller.StartRoutine(controller.CheckForWinnerOrContinue());
    co_return;
  }

  auto& sync = MatchSync::Current();
  // A timed-out online seat authored here must record "-3" first; if that is refused, nothing is
  // discarded.
  if (player.IsTimedOut && sync.IsMultiplayer() && sync.CanSendCardOnServer(player) && !sync.PlayCard("-3")) {
    co_return;
  }
  const auto& slots = player.hand->cards;
  // A card already selected is kept only while its slot is still in the hand and holds a card;
  // otherwise a candidate is picked.
  const bool selectionHeld =
      player.currentCard && player.currentCard->card && std::find(slots.begin(), slots.end(), player.currentCard) != slots.end();
  if (!selectionHeld) {
    const auto count = static_cast<std::int32_t>(candidates.size());
    player.currentCard = candidates[static_cast<std::size_t>(PseudoRandom::Range(0, count))];
  }
  player.OnCardSelect(*player.currentCard);
}

}  // namespace quorrel
