/*
 * Runs the timed steps of a match as routines: the deal, the draws, the aftermath of a discard and
 * the start of the next turn. The deal ends by playing an opening card through the controller,
 * while a draw adds to the active hand and goes on to the win test. Phase, seat index and turn
 * serial live in the controller, and these steps change them there.
 */
#include "table/match/GameRulesManager.h"

#include "engine/core/Device.h"
#include "shell/sound/SoundController.h"
#include "table/cards/CardDeck.h"
#include "table/hands/CardHand.h"
#include "table/hands/TableHandler.h"
#include "table/match/GameController.h"
#include "table/match/MatchObserver.h"
#include "table/match/MatchSettings.h"
#include "table/match/MatchSync.h"
#include "table/match/TableNotice.h"
#include "table/players/Player.h"
#include "table/rules/HandRules.h"
#include "table/timer/TimerHandler.h"

namespace quorrel {

namespace {
GameController& Controller() { return *GameController::Instance(); }
}  // namespace

engine::Routine GameRulesManager::SelectDealer() {
  const int seats = Controller().SeatCount();
  const int master = MatchSync::Current().IsMultiplayer() ? MatchSync::Current().GetMasterIndex() : 0;
  // The double modulo turns any index into a valid seat, even a negative one: with four seats, -1
  // gives 3 and 5 gives 1.
  MatchSettings::Current().DealerIndex = ((master % seats) + seats) % seats;
  co_await engine::NextFrame();
}

engine::Routine GameRulesManager::DistributeCards() {
  GameController& controller = Controller();
  controller.phase = TurnPhase::Dealing;
  co_await engine::WaitForSeconds(0.3);
  const int seats = controller.SeatCount();
  const int dealer = MatchSettings::Current().DealerIndex;
  MatchObservers::Notify([&](MatchObserver& o) { o.OnDeal(controller.seedAtDeal, dealer); });
  for (int pass = 0; pass < 5; ++pass) {
    for (int i = 0; i < seats; ++i) {
      const Card* card = CardDeck::Instance() ? CardDeck::Instance()->PopCard() : nullptr;
      // With dealer 3 of four seats, i = 0 gives seat 0 and i = 3 gives seat 3, so the dealer gets
      // the last card of each pass.
      controller.AddCardToPlayer((i + dealer + 1) % seats, card, false);
      SoundController::PlaySound("Deal");
      co_await engine::WaitForSeconds(0.1);
    }
  }
  co_await engine::NextFrame();
  for (Player* player : controller.players) {
    if (player->ShowsItsCards()) {
      player->hand->SortCards();
      player->hand->ShowCards();
    }
  }
  // The dealer counts as the seat on turn for the opening card, so the increment that follows
  // lands on the seat after it. This must be set before PlayCard.
  controller.PlayerIndex = dealer;

  co_await ShowTableNotice("PLAY!", "", 2);

  const Card* first = GetFirstCardToPlay();
  if (!first || !controller.deck) co_return;
  // The deck element itself carries the opening card, and the phase is still Dealing, in which
  // this one card may go to the table.
  controller.deck->SetCard(first);
  controller.PlayCard(controller.deck);
}

const Card* GameRulesManager::GetFirstCardToPlay() { return CardDeck::Instance() ? CardDeck::Instance()->PopCard() : nullptr; }

void GameRulesManager::SetPickStatus(bool show) {
  if (auto* indicator = pick.get()) indicator->SetActive(show);
}

void GameRulesManager::PullCardFromDeck() { StartRoutine(PullFromDeck()); }
void GameRulesManager::PickFromLive() { StartRoutine(PickLiveCard()); }

engine::Routine GameRulesManager::PullFromDeck() {
  const Card* card = CardDeck::Instance() ? CardDeck::Instance()->PopCard() : nullptr;
  Controller().AddCardToActivePlayer(card, false);
  co_await DrawChainEnd();
}

engine::Routine GameRulesManager::PickLiveCard() {
  auto* pile = TableHandler::Instance();
  CardVisibility* top = pile ? pile->PopCard() : nullptr;
  if (top) {
    Controller().AddCardToPlayer(Controller().PlayerIndex, *top, false);
    // Destroyed only after the hand has taken the card from it, since that call still reads this
    // element.
    top->gameObject().GetWorld().Destroy(&top->gameObject());
  }
  co_await DrawChainEnd();
}

engine::Routine GameRulesManager::DrawChainEnd() {
  co_await Controller().SortPlayerHand();
  co_await engine::WaitForSeconds(0.2);
  co_await Controller().CheckForWinnerOrContinue();
}

void GameRulesManager::PlayCard(CardVisibility*) {
  GameController& controller = Controller();
  SetPickStatus(false);
  if (auto* timer = TimerHandler::Instance()) timer->HideTimer();
  if (controller.HasActivePlayer()) controller.ActivePlayer().ShowHideTurnIndicator(false);
  controller.phase = TurnPhase::Passing;
  controller.StartRoutine(controller.NextPlayerTurn());
}

engine::Routine GameRulesManager::ApplyNextPlayerTurn() {
  co_await engine::NextFrame();
  GameController& controller = Controller();
  // The index moves first because ActivePlayer() reads it; the new serial lets follow-ups of the
  // last turn see that it is over.
  controller.IncrementPlayerIndex();
  ++controller.turnSerial;
  controller.ActivePlayer().EnableTurn();
}

void GameRulesManager::EndTurn() {
  GameController& controller = Controller();
  SetPickStatus(false);
  if (!controller.HasActivePlayer()) return;
  Player& player = controller.ActivePlayer();
  player.EndPlayerInteraction();
  auto& sync = MatchSync::Current();
  // Only a seat authored here records the move; if the link refuses it, the phase stays as it is
  // and no win test starts.
  if (sync.IsMultiplayer() && sync.CanSendCardOnServer(player) && !sync.PlayCard("-1")) return;
  controller.phase = TurnPhase::DrawChain;
  StartRoutine(controller.CheckForWinnerOrContinue());
}

int GameRulesManager::CalculateHandPoints(const CardHand& hand) {
  std::vector<const Card*> held;
  for (const CardVisibility* slot : hand.cards) {
    if (slot->card) held.push_back(slot->card);
  }
  return HandRules::CalculateHandPoints(held);
}

int GameRulesManager::CalculatePoints(bool isWinner) const {
  GameController& controller = Controller();
  if (controller.players.empty()) return 0;
  const int points = CalculateHandPoints(*controller.players.front()->hand);
  // Integer division rounds down, so a loser holding 50 points gets 16.
  return isWinner ? points : points / 3;
}

}  // namespace quorrel
