/*
 * Carries a seat's turn from the moment it is enabled to its discard. EnableTurn sets the phase
 * from the hand size, five cards for a draw and otherwise a discard, and passes the choice to the
 * local person, the computer routine or the match link. Taps, swipes and replayed card codes all
 * end in OnCardSelect, where choosing a slot that is already currentCard plays it through the
 * table's controller. IsTimedOut changes the route: the timer is not shown again and a local
 * seat's choice goes to the computer or the link. Update draws the ring from the shared timer.
 */
#include "table/players/Player.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Device.h"
#include "shell/sound/SoundController.h"
#include "table/match/GameController.h"
#include "table/match/GameRulesManager.h"
#include "table/match/MatchSettings.h"
#include "table/match/MatchSync.h"
#include "table/players/BotPlayer.h"
#include "table/rules/HandRules.h"
#include "table/timer/TimerHandler.h"

namespace quorrel {

namespace {

GameController* Controller() { return GameController::Instance(); }

// Compares addresses, so a copy of the active seat would not count. HasActivePlayer has to be
// asked first, because ActivePlayer returns a reference and cannot say that there is none.
bool IsOnTurn(const Player& player) {
  const GameController* controller = Controller();
  return controller && controller->HasActivePlayer() && &controller->ActivePlayer() == &player;
}

// The phase a seat on turn stands in, from the cards it holds.
void MarkAwaitedChoice(const Player& player) {
  if (!IsOnTurn(player)) return;
  // Exactly five cards mean a draw is due; with any other count the seat is taken to be
  // discarding.
  Controller()->phase = player.hand->AvailableCardCount() == 5 ? TurnPhase::AwaitingDraw : TurnPhase::AwaitingDiscard;
}

}  // namespace

// Empty slots are skipped, so a position in the result is not a slot index: with slot 1 empty, the
// card of slot 2 comes second.
std::vector<const Card*> Player::HeldCards() const {
  std::vector<const Card*> held;
  for (const CardVisibility* slot : hand->cards) {
    if (slot->card) held.push_back(slot->card);
  }
  return held;
}

bool Player::ShowsItsCards() const { return isLocal || (MatchSettings::Current().Is2v2 && seatIndex == 2); }

// A seat with no online data that is not local is an offline opponent, so it counts as a computer
// without any flag being set.
bool Player::IsComputerPlayer() const { return !isLocal && (!onlinePlayerData || onlinePlayerData->isBot); }

void Player::EnableTurn() {
  // Cleared before anything is asked, since a mark left from the seat's last turn would keep the
  // timer hidden and hand the choice to the computer at once.
  IsTimedOut = false;
  ShowHideTurnIndicator(true);
  MarkAwaitedChoice(*this);
  auto& sync = MatchSync::Current();
  if (sync.IsMultiplayer()) {
    if (onlinePlayerData && onlinePlayerData->isTimedOut) {
      onlinePlayerData->isTimedOut = false;
      // A connected owner gets the seat's choices back.
      onlinePlayerData->isBot = !onlinePlayerData->isConnected;
    }
    // A link that answers true takes the turn straight to AskForDiscard, past the test in
    // CanAskForDiscard. The replay link does this for every seat.
    if (sync.EnableTurn(*this)) {
      AskForDiscard();
      return;
    }
  }
  if (CanAskForDiscard()) {
    AskForDiscard();
  } else {
    // Starts the computer directly, so this path does not show the timer as AskForDiscard would.
    StartComputerChoice(GetAIThinkingTime());
  }
}

// False means that this device plays the seat by computer: an opponent without online data, or a
// bot while this device is master. A bot seen from a device that is not master gives true, and its
// move is then asked of the link.
bool Player::CanAskForDiscard() const {
  if (isLocal) return true;
  if (!onlinePlayerData) return false;
  return !(onlinePlayerData->isBot && MatchSync::Current().IsMaster());
}

// Offers the choice that fits the hand as it is now, so the phase is worked out again first. Only
// one branch acts: the local person gets the deck or the cards, a computer seat gets a routine,
// and any other seat is left to the link.
void Player::AskForDiscard() {
  MarkAwaitedChoice(*this);
  if (!IsTimedOut) {
    if (auto* timer = TimerHandler::Instance()) timer->ShowTimer();
  }
  auto& sync = MatchSync::Current();
  if (isLocal) {
    // An online local seat that has timed out is passed to the link, so this must come before the
    // plain IsTimedOut test, which would start the computer here.
    if (onlinePlayerData && onlinePlayerData->isTimedOut) {
      sync.AskForDiscard(*this);
      return;
    }
    if (IsTimedOut) {
      StartComputerChoice(0);
      return;
    }
    // Five cards open the deck for the draw; otherwise every filled slot becomes playable and
    // empty ones stay inert.
    if (hand->AvailableCardCount() == 5) {
      if (GameController* controller = Controller()) controller->SetDeckInteraction(true);
    } else {
      for (CardVisibility* slot : hand->cards) {
        if (slot->card) HighlightPlayableCard(*slot);
      }
    }
    return;
  }
  if (!onlinePlayerData || (sync.IsMaster() && onlinePlayerData->isBot)) {
    StartComputerChoice(GetAIThinkingTime());
    return;
  }
  sync.AskForDiscard(*this);
}

// The routine id is kept after the routine ends. ComputerChoicePending therefore asks the
// scheduler whether it still runs and does not rely on the id being set.
void Player::StartComputerChoice(double delay) {
  if (GameController* controller = Controller()) computerChoice_ = controller->StartRoutine(AIDiscard(*this, delay));
}

bool Player::ComputerChoicePending() const {
  const GameController* controller = Controller();
  return controller && computerChoice_ && controller->gameObject().GetWorld().GetScheduler().IsRunning(computerChoice_);
}

void Player::AddCard(const Card* card) {
  // currentCard points to a slot, not to a card. Its scale is put back before the pointer is
  // dropped, or the slot would stay enlarged with nothing left to shrink it.
  if (currentCard) currentCard->gameObject().Rect().localScale = {1, 1, 1};
  currentCard = nullptr;
  hand->AddCard(card);
}

void Player::AddCard(const Card* card, engine::Vec3 startPos) {
  AddCard(card);
  hand->ShowMoveAnimation(card, startPos);
}

void Player::HighlightPlayableCard(CardVisibility& card) {
  card.Highlight(true, kPlayableRaise);
  card.SetInteractable(true);
  // A swipe begun on a playable card may end after its cards were taken away (a time-out).
  card.OnSwipe = [this](CardVisibility& swiped) {
    if (swiped.IsInteractable()) SelectAndDiscard(swiped);
  };
  if (card.button) {
    // The slot may be highlighted in many turns. Without this removal the click listeners would
    // pile up, and with two of them one tap would both select the card and play it.
    card.button->RemoveAllListeners();
    // Held as a Ref so that the listener can find out that its slot is gone instead of using a
    // dead pointer.
    engine::Ref<CardVisibility> tapped(&card);
    card.button->AddClickListener([this, tapped] {
      if (CardVisibility* slot = tapped.get()) OnCardSelect(*slot);
    });
  }
}

// Marking the slot as selected first makes OnCardSelect see a second choice of the same slot, so a
// swipe plays at once where a tap only selects.
void Player::SelectAndDiscard(CardVisibility& card) {
  currentCard = &card;
  OnCardSelect(card);
}

// The first choice of a slot enlarges it and the second plays it; choosing another slot moves the
// selection there. Empty slots and slots outside this hand are ignored, which also covers a
// listener that fires after its card has left.
void Player::OnCardSelect(CardVisibility& card) {
  if (!card.card || std::find(hand->cards.begin(), hand->cards.end(), &card) == hand->cards.end()) return;
  if (currentCard == &card) {
    currentCard = nullptr;
    hand->ZoomSpecificCard(1, nullptr);
    GameController* controller = Controller();
    // The slot is emptied only if the controller took the card, so a refused card stays in the
    // hand. The interaction ends in both cases.
    if (controller && controller->PlayCard(&card)) card.Reset();
    EndPlayerInteraction();
    return;
  }
  if (currentCard) currentCard->gameObject().Rect().localScale = {1, 1, 1};
  currentCard = &card;
  hand->ZoomSpecificCard(CardHand::kZoomScale, card.card);
  if (isLocal) SoundController::ButtonClick();
}

void Player::EndPlayerInteraction() {
  for (CardVisibility* slot : hand->cards) {
    slot->Highlight(false, kPlayableRaise);
    slot->SetInteractable(false);
  }
  currentCard = nullptr;
  hand->ZoomSpecificCard(1, nullptr);
  hand->AdjustFinalHandUI(true);
  if (ShowsItsCards()) hand->ShowCards();
}

// Codes "-1", "-2", "-3" and "-4" end the turn, draw, mark a time-out and take the top discard;
// any other text is looked up as a card name. Apart from the time-out, a code is tested against
// hand and phase before StopTurnRoutines, so that a refused move leaves the running turn steps
// alone.
bool Player::PlayCard(const std::string& cardname) {
  GameController* controller = Controller();
  if (!controller || !IsOnTurn(*this) || controller->phase == TurnPhase::Over) return false;
  const int held = hand->AvailableCardCount();
  if (cardname == "-1") {
    if (held != 6 || (controller->phase != TurnPhase::DrawChain && controller->phase != TurnPhase::AwaitingDiscard)) {
      return false;
    }
    controller->StopTurnRoutines();
    if (auto* rules = GameRulesManager::Instance()) rules->EndTurn();
    return true;
  }
  // A draw fits only a seat that must draw; checked before anything pending is cancelled.
  if (cardname == "-2") {
    if (!controller->MayDraw()) return false;
    controller->StopTurnRoutines();
    return controller->PullCardFromDeck();
  }
  if (cardname == "-3") {
    // The mark must be set before the link is asked, because the link is given the seat itself.
    // The turn routines keep running here.
    IsTimedOut = true;
    MatchSync::Current().AskForDiscard(*this);
    return true;
  }
  if (cardname == "-4") {
    if (!controller->MayTakeTopDiscard()) return false;
    controller->StopTurnRoutines();
    return controller->PickFromLive();
  }
  const auto slot = std::find_if(hand->cards.begin(), hand->cards.end(),
                                 [&](const CardVisibility* c) { return c->card && c->card->name == cardname; });
  if (slot == hand->cards.end()) {
    engine::DeviceLog().Info("Card not found.");
    return false;
  }
  if (held != 6 || controller->phase != TurnPhase::AwaitingDiscard) return false;
  controller->StopTurnRoutines();
  // Selecting the slot beforehand makes the next call the playing one, as in SelectAndDiscard. If
  // two slots held cards of the same name, the first would be played.
  currentCard = *slot;
  OnCardSelect(**slot);
  return true;
}

// An offline opponent only gets the mark, as its computer routine was already started when the
// turn was enabled.
void Player::TimeOut() {
  IsTimedOut = true;
  if (isLocal || onlinePlayerData) StartComputerChoice(0);
}

void Player::OnPlayButton() {
  const GameController* controller = Controller();
  // The pending test keeps a second press from starting another routine for the same choice.
  if (!isLocal || !controller || !IsOnTurn(*this) || IsTimedOut || !controller->IsAwaitingChoice() ||
      ComputerChoicePending()) {
    return;
  }
  StartComputerChoice(0);
}

void Player::TurnTimerLeft(int timer) {
  // With two seconds or less left, the master marks its computer seats as timed out;
  // SerializePlayer then writes that mark.
  if (timer <= 2 && !isLocal && MatchSync::Current().IsMaster() && IsComputerPlayer()) IsTimedOut = true;
}

bool Player::IsWinner() const {
  const auto held = HeldCards();
  // The test is defined for a hand that has just drawn its sixth card.
  return held.size() == 6 && HandRules::IsWinningHand(held, MatchSettings::Current().IsWildCardEnabled);
}

void Player::ShowWinnerCards() {
  for (CardVisibility* slot : hand->cards) {
    slot->Highlight(false, kPlayableRaise);
    slot->SetInteractable(false);
  }
  // Must be worked out before the slots are reset below, because HeldCards reads the cards out of
  // those slots.
  const auto layout = HandRules::WinnerLayout(HeldCards(), MatchSettings::Current().IsWildCardEnabled);
  if (const engine::GameObject* place = winnerPlace.get()) {
    // The raised cards below move along the hand's own up, which is then the screen's.
    engine::RectTransform& area = hand->gameObject().Rect();
    const engine::RectTransform& target = place->Rect();
    area.anchorMin = target.anchorMin;
    area.anchorMax = target.anchorMax;
    area.pivot = target.pivot;
    area.anchoredPosition = target.anchoredPosition;
    area.sizeDelta = target.sizeDelta;
    area.localRotation = target.localRotation;
    area.localScale = target.localScale;
  }
  // The layout reaches slot index 7, so a hand of six slots needs two more. Slots 2 and 5 stay
  // empty and form the gaps.
  hand->AddNewCardSlot();
  hand->AddNewCardSlot();
  // Three groups of two with a gap between groups.
  constexpr int kSlotOfCard[6] = {0, 1, 3, 4, 6, 7};
  for (CardVisibility* slot : hand->cards) slot->Reset();
  for (std::size_t i = 0; i < layout.size() && i < 6; ++i) {
    const auto index = static_cast<std::size_t>(kSlotOfCard[i]);
    if (index >= hand->cards.size()) break;
    hand->cards[index]->SetCard(layout[i]);
    hand->cards[index]->ShowCard();
  }
  hand->AdjustFinalHandUI(false);
  for (CardVisibility* slot : hand->cards) {
    slot->Highlight(true, 100);
    slot->gameObject().Rect().localScale = {CardHand::kZoomScale, CardHand::kZoomScale, 1};
  }
}

void Player::ShowHideTurnIndicator(bool isShow) {
  // The ring is refilled only when the state changes, so showing it again in mid-turn does not
  // make it jump to full.
  if (isShow != showTurnIndicator) {
    if (auto* ring = turnIndicator.get()) ring->fillAmount = 1;
  }
  showTurnIndicator = isShow;
  if (auto* ring = turnIndicator.get()) ring->gameObject().SetActive(isShow);
  // Update returns early while the ring is hidden, so the end mark has to be switched off here.
  if (!isShow) {
    if (auto* end = turnEndIndicator.get()) end->SetActive(false);
  }
}

void Player::ShowHideChatBubble(bool isVisible) {
  if (auto* bubble = chatBubble.get()) bubble->SetActive(isVisible);
  if (isVisible) SoundController::PlaySoundWithSource("BubblePop", "BubblePop");
}

void Player::SetBubbleQuote(const std::string& quote) {
  if (auto* text = chatBubbleText.get()) text->text = quote;
}

nlohmann::json Player::SerializePlayer() const { return {{"t", IsTimedOut ? "1" : "0"}}; }

// Data that is not an object changes nothing, while an object without a text "t" clears the mark.
void Player::SetCurrentPlayerData(const nlohmann::json& data) {
  if (!data.is_object()) return;
  const auto it = data.find("t");
  IsTimedOut = it != data.end() && it->is_string() && it->get<std::string>() == "1";
}

void Player::ShowCards() { hand->ShowCards(); }

// The ring only shows; what is heard is the local seat's tick at each whole second of the warning.
void Player::AddWakeUp(engine::WakeUp& wake) const {
  const auto* timer = TimerHandler::Instance();
  if (!showTurnIndicator || !isLocal || !timer || !timer->IsTimerActive() || !IsOnTurn(*this)) return;
  const double left = timer->endTime - engine::Device::Current().GetClock().GameTime();
  // Finds the next whole second to wake for, at most the first of the warning. With 7.3 s left, 8
  // - 1 = 7 is cut to 5; with 3.4 s left it gives 3; with 0.8 s left it gives 0 and no wake-up is
  // asked for.
  const double next = std::min(std::ceil(left) - 1, static_cast<double>(kWarningSeconds));
  if (next >= 1) wake.AtGameTime(timer->endTime - next);
}

void Player::Update() {
  if (!showTurnIndicator) return;
  auto* ring = turnIndicator.get();
  if (!ring) return;
  const auto* timer = TimerHandler::Instance();
  // Without a timed turn the ring stays full: no time is running out.
  const bool timed = timer && (timer->IsTimerActive() || timer->hasExpired) && IsOnTurn(*this);
  const float left = timed ? timer->GetTimerNormalized() : 1.0f;
  ring->fillAmount = std::clamp(left, 0.0f, 1.0f);
  if (auto* end = turnEndIndicator.get()) end->SetActive(timed && left < 0);
  // The last seconds warn in colour, and with a soft tick each second for the person holding the
  // device; the timer's own rules are untouched.
  const float secondsLeft = left * static_cast<float>(TimerHandler::MaxTime);
  const bool warning = timed && timer->IsTimerActive() && secondsLeft <= kWarningSeconds;
  ring->color = warning ? ringWarningColour : ringColour;
  // Rounding up gives each second one number: 4.2 s left is 5 and 3.9 s is 4, so the tick sounds
  // when the number changes and not on every frame.
  const int second = warning ? static_cast<int>(std::ceil(secondsLeft)) : 0;
  if (second > 0 && second != tickedSecond_ && isLocal) SoundController::PlaySound("TimerTick");
  // Falls back to 0 outside the warning, which lets the next turn's warning tick from its first
  // second again.
  tickedSecond_ = second;
}

}  // namespace quorrel
