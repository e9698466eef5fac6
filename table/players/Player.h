#pragma once
// One seat at the table: its hand, turn ring and chat bubble, and its side of the turn. It decides
// who makes the seat's choices (the person holding the device, the computer, or another device),
// lets the local player select and discard, and replays moves that arrive as codes.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "table/hands/CardHand.h"
#include "table/match/OnlinePlayerData.h"

namespace quorrel {

class Player : public engine::Cloneable<Player> {
 public:
  static constexpr float kPlayableRaise = 50;

  CardHand* hand = nullptr;
  bool isLocal = false;
  int seatIndex = 0;
  // The last seconds of a timed turn, when the ring warns and the local seat hears a tick.
  static constexpr float kWarningSeconds = 5;

  engine::Ref<engine::Image> turnIndicator;  // the ring, filled by the time left
  engine::Color ringColour{0.35f, 0.85f, 1, 1};
  engine::Color ringWarningColour{1, 0.3f, 0.25f, 1};
  engine::Ref<engine::GameObject> turnEndIndicator;
  engine::Ref<engine::GameObject> chatBubble;
  engine::Ref<engine::Text> chatBubbleText;
  // Where the winning hand is laid out (the hand's area takes this element's place, size, turn
  // and scale), so that every seat's win reads upright and on screen; none: in the hand's place.
  engine::Ref<engine::GameObject> winnerPlace;
  CardVisibility* currentCard = nullptr;  // the selected hand card
  bool showTurnIndicator = false;
  bool IsTimedOut = false;
  OnlinePlayerData* onlinePlayerData = nullptr;  // none offline

  void EnableTurn();
  void DisableTurn() { ShowHideTurnIndicator(false); }
  bool CanAskForDiscard() const;
  void AskForDiscard();
  void AddCard(const Card* card);
  void AddCard(const Card* card, engine::Vec3 startPos);
  void HighlightPlayableCard(CardVisibility& card);
  void OnCardSelect(CardVisibility& card);
  void EndPlayerInteraction();
  // Replays a move that arrived as a code; false when it does not fit the turn and was refused.
  bool PlayCard(const std::string& cardname);
  void TimeOut();
  // The seat's control that lets the computer play the local player's current choice.
  void OnPlayButton();
  void TurnTimerLeft(int timer);
  bool IsWinner() const;
  void ShowWinnerCards();
  void ShowHideTurnIndicator(bool isShow);
  void ShowHideChatBubble(bool isVisible);
  void SetBubbleQuote(const std::string& quote);
  nlohmann::json SerializePlayer() const;
  void SetCurrentPlayerData(const nlohmann::json& data);
  void ShowCards();

  // The cards held, in slot order.
  std::vector<const Card*> HeldCards() const;
  // The seat's cards are shown face up on this device: the local seat, or the partner in team play.
  bool ShowsItsCards() const;
  // The seat of a computer player as this device sees it.
  bool IsComputerPlayer() const;

 protected:
  void Update() override;
  void AddWakeUp(engine::WakeUp& wake) const override;

 private:
  void SelectAndDiscard(CardVisibility& card);
  void StartComputerChoice(double delay);
  bool ComputerChoicePending() const;

  engine::RoutineId computerChoice_;
  int tickedSecond_ = 0;  // the whole second of the warning last ticked
};

}  // namespace quorrel
