#pragma once
// Runs one match at the table: seats, the seat on turn, the dealer, and the steps that touch
// several objects (drawing, discarding, passing the turn, the end of the match, time-outs).
// Every step is a routine in game time; this object and the rules object together hold every
// pending turn step, so stopping both cancels the turn chain.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Singleton.h"
#include "table/hands/CardVisibility.h"

namespace quorrel {

class Player;

// Where the seat on turn stands; the move entry points accept only the moves that fit it.
enum class TurnPhase {
  Idle,             // no turn yet: before the deal's first card
  Dealing,          // the deal runs; only its first card may go to the table
  AwaitingDraw,     // five cards: the seat must draw
  DrawChain,        // a draw is under way, up to the win test
  AwaitingDiscard,  // six cards: the seat must discard
  Passing,          // a card was discarded; the next seat's turn is coming
  Over,             // the match is decided
};

class GameController : public engine::Cloneable<GameController>, public engine::DeviceSingleton<GameController> {
 public:
  std::vector<Player*> players;  // seat order; seat 0 is the local player
  CardVisibility* deck = nullptr;  // the draw pile element; tapping it draws
  engine::Ref<engine::GameObject> deckEffect;
  engine::Ref<engine::GameObject> tablePanel;
  int PlayerIndex = -1;
  int PlayDirection = 1;
  bool IsTimerEnabled = true;  // read from "IsTimer" when the table is created

  TurnPhase phase = TurnPhase::Idle;
  int turnSerial = 0;  // counts turn starts, so late follow-ups can tell the turn moved on
  bool timeOutDeferred = false;  // the time ran out during a draw; it applies if the draw does not win
  std::int32_t seedAtDeal = 0;   // the shared generator's seed before the deal's shuffle

  // Opens the game-over screen with the result and the local player's points; the shell sets it.
  std::function<void(bool isWin, int points)> onShowGameOver;
  // Shows the seats' panels at a deal and hides them when the table is emptied; the shell sets it.
  std::function<void(bool visible)> onShowPlayerPanels;

  Player& ActivePlayer() const { return *players[static_cast<std::size_t>(PlayerIndex)]; }
  bool HasActivePlayer() const { return PlayerIndex >= 0 && PlayerIndex < static_cast<int>(players.size()); }
  int SeatCount() const { return static_cast<int>(players.size()); }

  void InitGame();
  // Refills and shuffles the draw pile for a deal, noting the seed it starts from.
  void ShuffleDeck();
  void HideAll();
  void AddCardToPlayer(int seat, const Card* card, bool show);
  void AddCardToPlayer(int seat, CardVisibility& from, bool show);
  void AddCardToActivePlayer(const Card* card, bool show);
  engine::Routine SortPlayerHand();
  void SetDeckInteraction(bool interactable);
  // The seat on turn must draw now (five cards, its choice awaited); and the live card is there.
  bool MayDraw() const;
  bool MayTakeTopDiscard() const;
  // The seat on turn draws from the deck / takes the top discard; false when it cannot now.
  bool PullCardFromDeck();
  bool PickFromLive();
  // The seat on turn discards this element's card; false when the move was refused.
  bool PlayCard(CardVisibility* element);
  void IncrementPlayerIndex();
  engine::Routine NextPlayerTurn();
  engine::Routine CheckForWinnerOrContinue();
  engine::Routine GameOver(bool isWin);
  void TimeOut();
  void PerformTimeOutAction();

  // Cancels every pending turn step of this object and the rules object.
  void StopTurnRoutines();
  // The seat on turn may be asked for a choice now.
  bool IsAwaitingChoice() const { return phase == TurnPhase::AwaitingDraw || phase == TurnPhase::AwaitingDiscard; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine DealerSelectionThenDeal();
  engine::Routine LocalTimeOut(int seat, int serial);
  engine::Routine CelebrateWin();
  void ReportMatchPlayed();
  void ReportMove(const std::string& code) const;
  // Switches the draw off, records the move where this device authors it and starts the chain;
  // false when the record is refused.
  bool BeginDraw(const std::string& moveCode);
};

}  // namespace quorrel
