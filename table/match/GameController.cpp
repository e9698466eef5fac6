/*
 * Runs a match from the deal to the result, with the current phase deciding which moves are
 * allowed. A draw or discard is checked against phase and hand size, sent to the other devices if
 * need be, reported to the observers and then handed to the rules manager, which carries it out.
 * After a draw, the win check ends the match, acts on a time-out that came meanwhile, or asks for
 * a discard. Turn routines run both on this component and on the rules manager, so cancelling a
 * turn has to stop both.
 */
#include "table/match/GameController.h"

#include <algorithm>

#include "engine/core/Device.h"
#include "shell/sound/SoundController.h"
#include "table/cards/CardDeck.h"
#include "table/cards/PseudoRandom.h"
#include "table/hands/TableHandler.h"
#include "table/match/GameRulesManager.h"
#include "table/match/MatchObserver.h"
#include "table/match/MatchSettings.h"
#include "table/match/MatchSync.h"
#include "table/match/TableNotice.h"
#include "table/players/Player.h"
#include "table/timer/TimerHandler.h"

namespace quorrel {

namespace {

// The online state overrides the settings: a match with other devices is never reported as single
// player, even if pausing is allowed, and playing with friends counts only online.
MatchReport CurrentReport() {
  const auto& settings = MatchSettings::Current();
  const bool online = MatchSync::Current().IsMultiplayer();
  return {.isSinglePlayer = !online && settings.AllowPause,
          .mode = settings.Mode,
          .isEventMatch = settings.IsEventMatch,
          .withFriends = settings.IsPlayingWithFriend && online};
}

}  // namespace

void GameController::Awake() {
  RegisterInstance(this);
  // A device without this setting has the timer on, as the default is 1.
  IsTimerEnabled = engine::Device::Current().Settings().GetInt("IsTimer", 1) == 1;
  // No seat is active yet; from -1, the first forward step of IncrementPlayerIndex lands on seat
  // 0.
  PlayerIndex = -1;
  PlayDirection = 1;
}

void GameController::OnDestroy() { ClearInstance(this); }

void GameController::Start() {
  if (auto* timer = TimerHandler::Instance()) {
    timer->onTimeOut = [this] { TimeOut(); };
    // The timer may tick while no seat is active, hence the check before the player is used.
    timer->onTimerLeft = [this](int left) {
      if (HasActivePlayer()) ActivePlayer().TurnTimerLeft(left);
    };
    // Matches with other devices are always timed: a seat left idle must not stall the others.
    timer->isEnabled = [this] { return IsTimerEnabled || MatchSync::Current().IsMultiplayer(); };
  }
  if (deck && deck->button) {
    deck->button->AddClickListener([this] {
      if (HasActivePlayer() && ActivePlayer().isLocal) PullCardFromDeck();
    });
  }
  // Online, the sync layer starts the game and InitGame is not called from here.
  if (MatchSync::Current().IsMultiplayer()) {
    MatchSync::Current().StartGame();
  } else {
    InitGame();
  }
}

void GameController::ReportMove(const std::string& code) const {
  MatchObservers::Notify([&](MatchObserver& o) { o.OnMove(turnSerial, PlayerIndex, code); });
}

void GameController::ReportMatchPlayed() {
  const MatchReport report = CurrentReport();
  if (!report.isEventMatch) MatchObservers::Notify([&](MatchObserver& o) { o.OnStatisticsGamePlayed(report); });
  MatchObservers::Notify([&](MatchObserver& o) { o.OnGamePlayed(report); });
}

void GameController::InitGame() {
  // Counted here, at the deal of a new match, so that reloading the table for a running match
  // does not count it again.
  ReportMatchPlayed();
  ++MatchSettings::Current().DealSerial;
  phase = TurnPhase::Dealing;
  // A time-out left over from an earlier match would otherwise hit the first seat to draw in this
  // one.
  timeOutDeferred = false;
  if (deck) deck->SetCard(nullptr);  // the draw pile shows its back
  if (onShowPlayerPanels) onShowPlayerPanels(true);
  ShuffleDeck();
  auto& settings = MatchSettings::Current();
  // -1 means that no dealer has been chosen yet, so one is selected before dealing. Otherwise the
  // deal moves on by one seat and wraps round: with four seats, dealer 3 is followed by 0.
  if (settings.DealerIndex == -1) {
    StartRoutine(DealerSelectionThenDeal());
  } else {
    settings.DealerIndex = (settings.DealerIndex + 1) % SeatCount();
    if (auto* rules = GameRulesManager::Instance()) rules->StartRoutine(rules->DistributeCards());
  }
}

// The seed is read before the deck is set up again. When a dealer is selected first, this runs
// twice, and seedAtDeal then holds the seed of the second shuffle, the one the hands are dealt
// from.
void GameController::ShuffleDeck() {
  seedAtDeal = PseudoRandom::Seed();
  if (auto* deckObject = CardDeck::Instance()) (void)deckObject->InitDeck();
}

engine::Routine GameController::DealerSelectionThenDeal() {
  co_await engine::WaitForSeconds(0.3);
  auto* rules = GameRulesManager::Instance();
  if (!rules) co_return;
  co_await rules->SelectDealer();
  // The deck is set up again and the hands are emptied, so that nothing from the dealer selection
  // is carried into the deal.
  ShuffleDeck();
  for (Player* player : players) player->hand->Reset();
  rules->StartRoutine(rules->DistributeCards());
}

void GameController::HideAll() {
  if (onShowPlayerPanels) onShowPlayerPanels(false);
  for (Player* player : players) player->hand->Reset();
  if (auto* panel = tablePanel.get()) panel->SetActive(false);
  if (auto* pile = TableHandler::Instance()) pile->HideCards();
  if (deck) deck->gameObject().SetActive(false);
}

void GameController::AddCardToPlayer(int seat, const Card* card, bool show) {
  // An index out of range is ignored, which also covers AddCardToActivePlayer while PlayerIndex is
  // -1.
  if (seat < 0 || seat >= SeatCount() || !card) return;
  Player& player = *players[static_cast<std::size_t>(seat)];
  const engine::Vec3 start = deck ? deck->gameObject().Rect().WorldPosition() : engine::Vec3{};
  player.AddCard(card, start);
  // Cards are turned up on request or when the seat shows its cards anyway; otherwise the hand is
  // left as AddCard made it.
  if (show || player.ShowsItsCards()) player.hand->ShowCards();
}

void GameController::AddCardToPlayer(int seat, CardVisibility& from, bool show) {
  if (seat < 0 || seat >= SeatCount() || !from.card) return;
  Player& player = *players[static_cast<std::size_t>(seat)];
  player.AddCard(from.card, from.gameObject().Rect().WorldPosition());
  if (show || player.ShowsItsCards()) player.hand->ShowCards();
}

void GameController::AddCardToActivePlayer(const Card* card, bool show) { AddCardToPlayer(PlayerIndex, card, show); }

engine::Routine GameController::SortPlayerHand() {
  if (!HasActivePlayer() || !ActivePlayer().ShowsItsCards()) co_return;
  co_await engine::WaitForSeconds(0.5);
  // Sorting waits half a second after the card was added, and the hand is then shown again in its
  // new order.
  ActivePlayer().hand->SortCards();
  ActivePlayer().hand->ShowCards();
  co_await engine::WaitForSeconds(0.2);
}

// The deck, its effect, the live discard and the rules' pick status are switched together, so that
// both sources of a draw open and close as one.
void GameController::SetDeckInteraction(bool interactable) {
  if (deck) deck->SetInteractable(interactable);
  if (auto* effect = deckEffect.get()) effect->SetActive(interactable);
  if (auto* pile = TableHandler::Instance()) {
    pile->SetInteractable(interactable);
    CardVisibility* top = pile->pile.empty() ? nullptr : pile->pile.back();
    if (interactable && top && top->button) {
      // The same live card can be enabled more than once. Without clearing the old listeners, one
      // tap would call PickFromLive several times.
      top->button->RemoveAllListeners();
      top->button->AddClickListener([this] {
        if (HasActivePlayer() && ActivePlayer().isLocal) PickFromLive();
      });
    }
  }
  if (auto* rules = GameRulesManager::Instance()) rules->SetPickStatus(interactable);
}

// Five available cards mean that the seat has not drawn this turn; the drawn card makes six, the
// number PlayCard demands for a discard.
bool GameController::MayDraw() const {
  return phase == TurnPhase::AwaitingDraw && HasActivePlayer() && ActivePlayer().hand->AvailableCardCount() == 5;
}

bool GameController::MayTakeTopDiscard() const {
  const auto* pile = TableHandler::Instance();
  return MayDraw() && pile && pile->TopCard();
}

// Shared start of both kinds of draw. Taps are switched off first so that a second tap cannot
// start another draw. If the move cannot be sent, the phase stays AwaitingDraw and nothing is
// reported.
bool GameController::BeginDraw(const std::string& moveCode) {
  SetDeckInteraction(false);
  auto& sync = MatchSync::Current();
  if (sync.IsMultiplayer() && sync.CanSendCardOnServer(ActivePlayer()) && !sync.PlayCard(moveCode)) return false;
  phase = TurnPhase::DrawChain;
  ReportMove(moveCode);
  return true;
}

bool GameController::PullCardFromDeck() {
  // MayDraw is tested first, so a refused call changes nothing and sends no move.
  if (!MayDraw() || !BeginDraw("-2")) return false;
  GameRulesManager::Instance()->PullCardFromDeck();
  return true;
}

bool GameController::PickFromLive() {
  if (!MayTakeTopDiscard() || !BeginDraw("-4")) return false;
  GameRulesManager::Instance()->PickFromLive();
  return true;
}

// Accepts two cases: the card turned up from the deck element during the deal, and a discard from
// the active seat's hand of six. Only the discard is sent to the other devices and reported as a
// move.
bool GameController::PlayCard(CardVisibility* element) {
  if (!element || !element->card) return false;
  const bool firstCard = phase == TurnPhase::Dealing && element == deck;
  const bool discard = phase == TurnPhase::AwaitingDiscard && HasActivePlayer() &&
                       ActivePlayer().hand->AvailableCardCount() == 6 &&
                       std::find(ActivePlayer().hand->cards.begin(), ActivePlayer().hand->cards.end(), element) !=
                           ActivePlayer().hand->cards.end();
  if (!firstCard && !discard) return false;

  SetDeckInteraction(false);
  SoundController::PlaySound("CardPlay");
  auto& sync = MatchSync::Current();
  if (discard && sync.IsMultiplayer() && sync.CanSendCardOnServer(ActivePlayer()) &&
      !sync.PlayCard(element->card->name)) {
    return false;
  }
  if (discard) ReportMove(element->card->name);
  if (auto* pile = TableHandler::Instance()) pile->SetTopCard(*element);
  // For the first card, element is the deck itself. Clearing it before SetTopCard would leave that
  // call without a card, and nothing would reach the pile.
  if (firstCard) deck->SetCard(nullptr);
  GameRulesManager::Instance()->PlayCard(element);
  return true;
}

void GameController::IncrementPlayerIndex() {
  const int n = SeatCount();
  // Adding n keeps the sum from going negative when play runs backwards: with four seats, seat 0
  // and direction -1 give (0 - 1 + 4) % 4 = 3.
  PlayerIndex = (PlayerIndex + PlayDirection + n) % n;
}

engine::Routine GameController::NextPlayerTurn() {
  co_await engine::WaitForSeconds(0.3);
  if (HasActivePlayer()) {
    // PlayerIndex still names the seat that has just finished, so its indicator and bubble are
    // hidden before the rules move on.
    ActivePlayer().ShowHideTurnIndicator(false);
    ActivePlayer().ShowHideChatBubble(false);
  }
  if (auto* rules = GameRulesManager::Instance()) co_await rules->ApplyNextPlayerTurn();
}

engine::Routine GameController::CheckForWinnerOrContinue() {
  co_await engine::WaitForSeconds(0.3);
  // A decided match is never tested again: a second result would pay the win twice.
  if (!HasActivePlayer() || phase == TurnPhase::Over) co_return;
  Player& player = ActivePlayer();
  if (player.IsWinner()) {
    // The win outranks a time-out that came during the draw, so the deferred one is dropped.
    timeOutDeferred = false;
    // Set before GameOver starts, so that a time-out or another win check finds the match decided.
    phase = TurnPhase::Over;
    player.ShowWinnerCards();
    // Seat 0 is the device's own player (in a replay, the player who recorded it).
    const bool isWin = PlayerIndex == 0 || (MatchSettings::Current().Is2v2 && PlayerIndex == 2);
    const int points = GameRulesManager::Instance() ? GameRulesManager::Instance()->CalculatePoints(isWin) : 0;
    MatchObservers::Notify([&](MatchObserver& o) { o.OnWin(turnSerial, PlayerIndex, points); });
    StartRoutine(GameOver(isWin));
    co_return;
  }
  if (timeOutDeferred) {
    // The time ran out while the draw was under way: the seat times out now that it must discard.
    timeOutDeferred = false;
    // The phase has to leave DrawChain first, or TimeOut would only defer itself again.
    phase = TurnPhase::AwaitingDiscard;
    TimeOut();
    co_return;
  }
  player.AskForDiscard();
}

engine::Routine GameController::CelebrateWin() {
  co_await engine::WaitForSeconds(0.25);
  SoundController::PlaySound("Cheers");
  SoundController::PlaySoundWithSource("GameWin", "Sound2");
}

engine::Routine GameController::GameOver(bool isWin) {
  phase = TurnPhase::Over;
  if (auto* timer = TimerHandler::Instance()) timer->HideTimer();
  if (HasActivePlayer()) ActivePlayer().ShowHideTurnIndicator(false);
  co_await engine::WaitForSeconds(2);

  const auto& settings = MatchSettings::Current();
  const MatchReport report = CurrentReport();
  if (isWin) {
    // Runs as its own routine, so its short delay does not hold up the voice and the reports
    // below.
    StartRoutine(CelebrateWin());
    SoundController::PlaySoundWithSource("YouWin" + settings.VoiceOver, "Voice");
    if (!report.isEventMatch) {
      const bool lan = settings.Mode == GameMode::LAN;
      const int kind = report.isSinglePlayer ? 1 : settings.Mode == GameMode::Custom ? 2 : 0;
      // The kind is 1 for single player, 2 for a custom match and 0 for the rest. A LAN win is
      // left out unless it was a single-player match.
      if (report.isSinglePlayer || !lan) MatchObservers::Notify([&](MatchObserver& o) { o.OnLeaderboardWin(kind); });
      MatchObservers::Notify([&](MatchObserver& o) { o.OnStatisticsGameWon(report); });
    }
    MatchObservers::Notify([&](MatchObserver& o) { o.OnGameWon(report); });
  }
  // Event matches report a loss as well as a win here, and skip the leaderboard and statistics
  // above.
  if (report.isEventMatch) {
    const auto status = isWin ? EventGameStatus::Won : EventGameStatus::Lose;
    MatchObservers::Notify([&](MatchObserver& o) { o.OnEventResult(status); });
  }
  // The closing sound and the game-over screen wait until the notice has finished.
  co_await ShowTableNotice(isWin ? "YOU WIN!" : "YOU LOSE!", " ", 3);
  SoundController::PlaySoundWithSource(std::string("GameOverAfter") + (isWin ? "Win" : "Lose") + settings.VoiceOver,
                                       "Voice");
  const int points = GameRulesManager::Instance() ? GameRulesManager::Instance()->CalculatePoints(isWin) : 0;
  if (onShowGameOver) onShowGameOver(isWin, points);
}

// A time-out is ignored once the match is over or the turn is passing, and put off while a draw is
// being carried out. Otherwise it goes to the online layer for a seat played elsewhere, or to the
// notice and then the computer for a local one.
void GameController::TimeOut() {
  if (!HasActivePlayer() || phase == TurnPhase::Over || phase == TurnPhase::Passing) return;
  if (phase == TurnPhase::DrawChain) {
    // Acting now would cancel the win test of the card just drawn; decide after it.
    timeOutDeferred = true;
    return;
  }
  SoundController::PlaySound("TimeOut");
  const int seat = PlayerIndex;
  Player& player = ActivePlayer();
  // Another device plays this seat (a remote seat, or the local one taken over): the online
  // layer decides what the time-out means.
  if (!player.isLocal || (player.onlinePlayerData && player.onlinePlayerData->isTimedOut)) {
    MatchSync::Current().TimeOut(player);
    return;
  }
  StopTurnRoutines();
  // Nothing may be played under the notice; the computer plays for the seat when it closes.
  SetDeckInteraction(false);
  for (CardVisibility* card : player.hand->cards) card->SetInteractable(false);
  // Started after StopTurnRoutines, which would otherwise stop this routine too.
  StartRoutine(LocalTimeOut(seat, turnSerial));
}

engine::Routine GameController::LocalTimeOut(int seat, int serial) {
  co_await ShowTableNotice("TIME OUT!", "", 2);
  // The turn may have moved on while the notice was up. The seat alone is not enough, because the
  // same seat can be active again in a later turn; the serial tells the two apart.
  if (PlayerIndex == seat && turnSerial == serial && IsAwaitingChoice()) ActivePlayer().TimeOut();
}

// Plays for the active seat at once, with no notice, sound or check for a remote seat, but puts
// itself off during a draw just as TimeOut does.
void GameController::PerformTimeOutAction() {
  if (!HasActivePlayer() || phase == TurnPhase::Over || phase == TurnPhase::Passing) return;
  if (phase == TurnPhase::DrawChain) {
    timeOutDeferred = true;
    return;
  }
  StopTurnRoutines();
  ActivePlayer().TimeOut();
}

// Stops whatever runs on either component, including a draw being carried out, so both callers
// first rule out DrawChain.
void GameController::StopTurnRoutines() {
  StopAllRoutines();
  if (auto* rules = GameRulesManager::Instance()) rules->StopAllRoutines();
}

}  // namespace quorrel
