#pragma once
// A seat's hand: card slots from left to right, laid out as a centred fan whose outer cards sit
// lower and tilt outwards. A hand keeps as many slots as it ever needed; empty slots are hidden.
// Slots are created from the cardReference template and are only reset, never destroyed, while
// the hand lives.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "table/cards/Card.h"
#include "table/hands/CardVisibility.h"

namespace quorrel {

class CardHand : public engine::Cloneable<CardHand> {
 public:
  static constexpr float kLowerDistance = 50;  // how far a raised card drops when a card is added
  static constexpr float kZoomScale = 1.2f;

  std::vector<CardVisibility*> cards;  // the slots, left to right
  engine::GameObject* cardReference = nullptr;  // slot template, carrying a CardVisibility
  float spacing = 60;  // between neighbouring cards, in canvas units
  float rotationAngle = 0;  // fan angle step in degrees at full spacing

  CardHand() = default;
  // Spacing and angle only: slots and template belong to the original's tree.
  CardHand(const CardHand& other);

  // Lowers and disables every filled slot left of the first empty one, puts the card there face
  // down (a new slot at the right end when none is empty) and lays the hand out. False when a new
  // slot was needed and the template cannot give one.
  bool AddCard(const Card* card, bool showEffect = false);
  // A slot cloned from the template, placed one spacing right of the last slot; none without a
  // usable template.
  CardVisibility* AddNewCardSlot();
  // Lays the hand out as a fan; with clearEmpty the cards are first packed to the left.
  void AdjustFinalHandUI(bool clearEmpty);
  // Flies the slot that holds this card in from start.
  void ShowMoveAnimation(const Card* card, engine::Vec3 start);
  // With a card: that card's slot grows to kZoomScale (the scale argument is not used). Without:
  // every slot returns to scale 1.
  void ZoomSpecificCard(float scale, const Card* card);

  // Sorts the held cards by face, then suit, and puts them back from the left, face down.
  void SortCards();
  static std::vector<const Card*> SortCards(std::vector<const Card*> list);

  void ShowCards();
  void HideCards();
  int AvailableCardCount() const;
  int InteractableCardCount() const;
  void Reset();
  // The held cards' codes in slot order, skipping empty slots.
  std::vector<std::string> SerializeHand() const;

 private:
  CardVisibility* SlotOf(const Card* card) const;
};

}  // namespace quorrel
