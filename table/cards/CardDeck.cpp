/*
 * Keeps two lists of pointers to the device's reference cards: deck, the fixed order filled on
 * waking, and Deck, the draw pile. InitDeck copies the first over the second and shuffles it,
 * while SetDeck rebuilds the pile from codes. Only pointers move, so cards can be compared by
 * address throughout.
 */
#include "table/cards/CardDeck.h"

#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/Device.h"
#include "table/cards/CardCodes.h"
#include "table/cards/PseudoRandom.h"
#include "table/cards/ReferenceDeck.h"

namespace quorrel {

CardDeck::CardDeck(const CardDeck& other)
    : engine::Cloneable<CardDeck>(other), deck(other.deck), cardBackFace(other.cardBackFace), deckImage(other.deckImage) {}

void CardDeck::Awake() {
  RegisterInstance(this);
  if (deck.empty()) {
    const auto& pack = DeviceReferenceDeck();
    if (pack) {
      // These point into the pack's own storage, which must neither move nor go away while a deck
      // holds them.
      for (const Card& card : pack.value()) deck.push_back(&card);
    } else {
      referenceStatus_ = pack.error();
      engine::DeviceLog().Error("The table has no cards: " + pack.error().message);
    }
  }
  if (auto* image = deckImage.get()) image->sprite = cardBackFace;
}

void CardDeck::OnDestroy() { ClearInstance(this); }

engine::Status CardDeck::InitDeck() {
  Deck.clear();
  if (deck.empty()) {
    return referenceStatus_.ok() ? engine::Error{"the reference deck is empty"} : referenceStatus_.error();
  }
  Deck = deck;
  Shuffle(Deck);
  return {};
}

void CardDeck::Shuffle(Cards& list) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    // The draw may name the position itself; the swap then changes nothing, but the generator step
    // is still spent.
    const auto j = static_cast<std::size_t>(PseudoRandom::Range(0, static_cast<std::int32_t>(list.size())));
    std::swap(list[i], list[j]);
  }
}

const Card* CardDeck::PopCard() {
  if (Deck.empty()) return nullptr;
  const Card* top = Deck.back();
  Deck.pop_back();
  return top;
}

void CardDeck::InsertCard(std::size_t position, const Card* card) {
  // A card in the pile twice would also make its saved state unrestorable, as SetDeck refuses
  // repeated codes.
  if (!card || std::find(Deck.begin(), Deck.end(), card) != Deck.end()) return;
  position = std::min(position, Deck.size());
  Deck.insert(Deck.begin() + static_cast<std::ptrdiff_t>(position), card);
}

const Card* CardDeck::GetCardFromReferenceDeck(std::string_view code) const {
  const auto found = std::find_if(deck.begin(), deck.end(), [code](const Card* card) { return card->name == code; });
  return found == deck.end() ? nullptr : *found;
}

engine::Result<CardDeck::Cards> CardDeck::GetCardsFromReferenceDeck(const std::vector<std::string>& codes) const {
  Cards cards;
  cards.reserve(codes.size());
  std::set<const Card*> seen;
  for (const std::string& code : codes) {
    const Card* card = GetCardFromReferenceDeck(code);
    if (!card) return engine::Error{"unknown card code \"" + code + "\""};
    if (!seen.insert(card).second) return engine::Error{"the card \"" + code + "\" is listed twice"};
    cards.push_back(card);
  }
  return cards;
}

std::vector<std::string> CardDeck::SerializeDeck() const {
  std::vector<std::string> codes;
  codes.reserve(Deck.size());
  for (const Card* card : Deck) codes.push_back(card->name);
  return codes;
}

engine::Status CardDeck::SetDeck(const nlohmann::json& list) {
  auto codes = CardCodesFromJson(list);
  if (!codes) return codes.error();
  return SetDeck(codes.value());
}

engine::Status CardDeck::SetDeck(const std::vector<std::string>& codes) {
  auto cards = GetCardsFromReferenceDeck(codes);
  if (!cards) return cards.error();
  // Reached only once every code has been found, so a refused list never disturbs the current
  // pile.
  Deck = std::move(cards.value());
  return {};
}

}  // namespace quorrel
