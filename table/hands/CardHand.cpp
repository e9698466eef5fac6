/*
 * Fills card slots, packs them and lays them out as a fan. AddCard finds or clones a slot and then
 * calls AdjustFinalHandUI, which rewrites every slot's card and position. The slot objects stay
 * where they are in the cards list; only the card pointers move between them, so a card's slot has
 * to be looked up again after packing or sorting.
 */
#include "table/hands/CardHand.h"

#include <algorithm>

#include "engine/core/Device.h"
#include "engine/core/World.h"

namespace quorrel {

// The copy has no slots and no template, so AddCard on it returns false until cardReference is
// set.
CardHand::CardHand(const CardHand& other)
    : engine::Cloneable<CardHand>(other), spacing(other.spacing), rotationAngle(other.rotationAngle) {}

bool CardHand::AddCard(const Card* card, bool showEffect) {
  CardVisibility* target = nullptr;
  for (CardVisibility* slot : cards) {
    if (!slot->card) {
      target = slot;
      break;
    }
    slot->Highlight(false, kLowerDistance);
    slot->SetInteractable(false);
  }
  if (!target) target = AddNewCardSlot();
  if (!target) return false;
  target->Reset();
  target->SetCard(card, showEffect);
  AdjustFinalHandUI(true);
  return true;
}

CardVisibility* CardHand::AddNewCardSlot() {
  if (!cardReference || !cardReference->GetComponent<CardVisibility>()) {
    engine::DeviceLog().Error("Hand " + gameObject().Path() + " has no card slot template");
    return nullptr;
  }
  // The clone hangs under the template's parent, so the template has to sit where the hand's cards
  // belong.
  engine::GameObject& copy = engine::DeviceWorld().Instantiate(*cardReference, cardReference->Parent());
  if (!cards.empty()) copy.Rect().anchoredPosition.x = cards.back()->gameObject().Rect().anchoredPosition.x + spacing;
  copy.SetActive(true);  // wakes the slot, so that it finds its picture and button
  auto* slot = copy.GetComponent<CardVisibility>();
  cards.push_back(slot);
  return slot;
}

void CardHand::AdjustFinalHandUI(bool clearEmpty) {
  // A running flight would overwrite the new position on its next frame, so flights end before
  // anything is placed.
  for (CardVisibility* slot : cards) slot->StopFlight();
  std::vector<const Card*> collected;
  for (const CardVisibility* slot : cards) {
    // Without clearEmpty the null entries are collected too, so empty slots keep their gaps in the
    // fan.
    if (!clearEmpty || slot->card) collected.push_back(slot->card);
  }
  if (clearEmpty) {
    for (std::size_t i = 0; i < cards.size(); ++i) {
      if (i < collected.size()) {
        // SetCard also turns the card face down and disables it, unless the slot has isForceShow
        // set.
        cards[i]->SetCard(collected[i]);
      } else {
        cards[i]->Reset();
      }
    }
  }
  // Leaving here keeps size() - 1 from wrapping round and front() from being called on an empty
  // list.
  if (collected.empty()) return;

  const auto k = static_cast<float>(collected.size() - 1);
  const float areaWidth = gameObject().Rect().Size().x;
  const float cardWidth = cards.front()->gameObject().Rect().Size().x;
  float s = spacing;
  // Squeeze the fan into the area; a single card has no gaps to squeeze, and a card wider than
  // the area stacks the cards rather than reversing their order.
  if (k > 0 && areaWidth < cardWidth + s * k) s = std::max(0.0f, (areaWidth - cardWidth) / k);
  // The tilt shrinks with the gap. Five cards 80 wide at spacing 60 need 320; in an area of 260
  // the gap becomes (260 - 80) / 4 = 45, and an angle of 8 becomes 6.
  const float tiltStep = spacing != 0 ? s * rotationAngle / spacing : rotationAngle;
  for (std::size_t i = 0; i < collected.size(); ++i) {
    engine::RectTransform& rect = cards[i]->gameObject().Rect();
    const auto index = static_cast<float>(i);
    const float angle = tiltStep * k * 0.5f - tiltStep * index;
    rect.localRotation = 0;
    // Four cards at gap 60 and tilt 6 get x -90, -30, 30, 90, angles 9, 3, -3, -9 and y -16.2,
    // -1.8, -1.8, -16.2.
    rect.anchoredPosition = {s * index - s * k * 0.5f, -angle * angle / 5};
    rect.Rotate(angle);
  }
}

CardVisibility* CardHand::SlotOf(const Card* card) const {
  // A null card would otherwise match the first empty slot. Cards are matched by pointer, so an
  // equal copy is not found.
  if (!card) return nullptr;
  const auto found = std::find_if(cards.begin(), cards.end(), [card](const CardVisibility* slot) { return slot->card == card; });
  return found == cards.end() ? nullptr : *found;
}

void CardHand::ShowMoveAnimation(const Card* card, engine::Vec3 start) {
  if (CardVisibility* slot = SlotOf(card)) slot->Fly(start);
}

void CardHand::ZoomSpecificCard(float /*scale*/, const Card* card) {
  if (card) {
    // Other slots keep their scale, so moving the zoom to another card takes a call with null in
    // between.
    if (CardVisibility* slot = SlotOf(card)) slot->gameObject().Rect().localScale = {kZoomScale, kZoomScale, 1};
    return;
  }
  for (CardVisibility* slot : cards) slot->gameObject().Rect().localScale = {1, 1, 1};
}

void CardHand::SortCards() {
  std::vector<const Card*> held;
  for (CardVisibility* slot : cards) {
    if (slot->card) held.push_back(slot->card);
    // The card is collected before Reset clears it. Reset also drops isForceShow, which is why
    // SetCard below always leaves the card face down.
    slot->Reset();
  }
  held = SortCards(std::move(held));
  for (std::size_t i = 0; i < held.size(); ++i) cards[i]->SetCard(held[i]);
}

std::vector<const Card*> CardHand::SortCards(std::vector<const Card*> list) {
  // The entries must not be null, since the comparison reads them.
  std::stable_sort(list.begin(), list.end(), [](const Card* a, const Card* b) {
    if (a->face != b->face) return a->face < b->face;
    return a->suit < b->suit;
  });
  return list;
}

void CardHand::ShowCards() {
  for (CardVisibility* slot : cards) {
    if (slot->card) slot->ShowCard();
  }
}

void CardHand::HideCards() {
  for (CardVisibility* slot : cards) {
    // HideCard activates its slot, so calling it on an empty one would make a bare card back
    // appear.
    if (slot->card) slot->HideCard();
  }
}

int CardHand::AvailableCardCount() const {
  return static_cast<int>(std::count_if(cards.begin(), cards.end(), [](const CardVisibility* slot) { return slot->card; }));
}

int CardHand::InteractableCardCount() const {
  return static_cast<int>(std::count_if(
      cards.begin(), cards.end(), [](const CardVisibility* slot) { return slot->card && slot->IsInteractable(); }));
}

void CardHand::Reset() {
  for (CardVisibility* slot : cards) slot->Reset();
}

std::vector<std::string> CardHand::SerializeHand() const {
  std::vector<std::string> codes;
  for (const CardVisibility* slot : cards) {
    if (slot->card) codes.push_back(slot->card->name);
  }
  return codes;
}

}  // namespace quorrel
