/*
 * Keeps the discard pile as a short list of card elements cloned from a template. A discard first
 * makes room by sending the oldest cards back to the deck, then clones, places and shows the new
 * element and appends it as the live card. Restoring a saved pile goes through the same discard
 * path after the whole list has been checked. The deck is reached through its singleton, and the
 * container is made on first need.
 */
#include "table/hands/TableHandler.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Device.h"
#include "engine/core/World.h"
#include "table/cards/CardCodes.h"
#include "table/cards/CardDeck.h"

namespace quorrel {

TableHandler::TableHandler(const TableHandler& other)
    : engine::Cloneable<TableHandler>(other),
      pileLimit(other.pileLimit),
      positionSpread(other.positionSpread),
      rotationSpread(other.rotationSpread) {}

void TableHandler::Awake() { RegisterInstance(this); }

void TableHandler::Start() { Container(); }

void TableHandler::OnDestroy() { ClearInstance(this); }

// Start and SetTopCard both come through here, so a discard made before Start still gets its
// parent; later calls return the one already made.
engine::GameObject* TableHandler::Container() {
  if (container || !cardRef) return container;
  engine::GameObject* parent = cardRef->Parent();
  // Read before the template is moved, since afterwards its index would be the one inside the
  // container.
  const std::size_t place = cardRef->SiblingIndex();
  engine::GameObject& made = engine::DeviceWorld().Create("Container", parent);
  made.SetSiblingIndex(place);
  made.Rect().SetLocalPosition({0, 0, 0});
  made.Rect().localScale = {1, 1, 1};
  cardRef->SetParent(&made, true);
  container = &made;
  return container;
}

CardVisibility* TableHandler::SetTopCard(const CardVisibility& element) {
  return SetTopCard(element.card, element.gameObject().Rect().WorldPosition());
}

CardVisibility* TableHandler::SetTopCard(const Card* card, std::optional<engine::Vec3> startPosTrans) {
  if (!card) return nullptr;
  engine::GameObject* parent = Container();
  if (!parent || !cardRef->GetComponent<CardVisibility>()) {
    engine::DeviceLog().Error("The discard pile has no card template");
    return nullptr;
  }
  engine::Device& device = engine::Device::Current();
  // Room is made before adding: with a limit of 2 and two cards down, one leaves and the new one
  // makes two again. A limit of zero or less counts as 1, which also keeps a negative number from
  // becoming a huge unsigned one.
  while (!pile.empty() && pile.size() >= static_cast<std::size_t>(std::max(pileLimit, 1))) {
    CardVisibility* oldest = pile.front();
    pile.erase(pile.begin());
    if (CardDeck* deck = CardDeck::Instance()) {
      deck->InsertCard(0, oldest->card);
    } else {
      device.GetLog().Error("No deck to take back the card " + oldest->card->name);
    }
    device.GetWorld().Destroy(&oldest->gameObject());
  }
  // The card about to be covered must stop taking taps; only the live card may be picked up.
  if (!pile.empty()) pile.back()->SetInteractable(false);

  engine::GameObject& made = device.GetWorld().Instantiate(*cardRef, parent);
  engine::RectTransform& rect = made.Rect();
  const float offset = device.Random().Range(-positionSpread, positionSpread);
  const float tilt = device.Random().Range(-rotationSpread, rotationSpread);
  const engine::Vec2 sideways = rect.ParentRight() * offset;
  rect.SetLocalPosition({sideways.x, sideways.y, 0});
  rect.localScale = {1, 1, 1};
  rect.localRotation = tilt;
  made.SetActive(true);

  auto* element = made.GetComponent<CardVisibility>();
  // SetCard leaves the element face down, so ShowCard has to follow it.
  element->SetCard(card);
  element->ShowCard();
  // The flight ends where the element is when it starts, so the scattered position must be set
  // before this.
  if (startPosTrans) element->Fly(*startPosTrans);
  pile.push_back(element);
  return element;
}

// The card uncovered here lost its taps when it was covered and gets them back only through
// SetInteractable.
CardVisibility* TableHandler::PopCard() {
  if (pile.empty()) return nullptr;
  CardVisibility* top = pile.back();
  pile.pop_back();
  return top;
}

const Card* TableHandler::TopCard() const { return pile.empty() ? nullptr : pile.back()->card; }

void TableHandler::SetInteractable(bool isInteractable) {
  if (!pile.empty()) pile.back()->SetInteractable(isInteractable);
}

void TableHandler::HideCards() {
  for (CardVisibility* element : pile) element->HideCard();
}

std::vector<std::string> TableHandler::SerializeTable() const {
  std::vector<std::string> codes;
  codes.reserve(pile.size());
  for (const CardVisibility* element : pile) codes.push_back(element->card->name);
  return codes;
}

engine::Status TableHandler::SetTable(const nlohmann::json& list) {
  auto codes = CardCodesFromJson(list);
  if (!codes) return codes.error();
  return SetTable(codes.value());
}

engine::Status TableHandler::SetTable(const std::vector<std::string>& codes) {
  const CardDeck* deck = CardDeck::Instance();
  if (!deck) return engine::Error{"no deck to look the discards up in"};
  if (codes.size() > static_cast<std::size_t>(std::max(pileLimit, 0))) {
    return engine::Error{"a discard pile of " + std::to_string(codes.size()) + " cards; it holds at most " +
                         std::to_string(pileLimit)};
  }
  auto cards = deck->GetCardsFromReferenceDeck(codes);
  if (!cards) return cards.error();
  // The length check and the lookup have both passed by now, so a refused list never changes the
  // pile part way.
  for (const Card* card : cards.value()) SetTopCard(card);
  return {};
}

}  // namespace quorrel
