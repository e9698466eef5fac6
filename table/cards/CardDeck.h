#pragma once
// The table's deck: the reference deck (every card in a fixed order, never changed) and the draw
// pile made from it. Index 0 of the draw pile is the bottom; the last card is the top, drawn next.
// Cards go back in only at the bottom, so the pile acts as a queue that keeps cycling.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Result.h"
#include "engine/core/Singleton.h"
#include "engine/ui/Image.h"
#include "table/cards/Card.h"

namespace quorrel {

inline constexpr std::string_view kDefaultCardBackFace = "Cards/Back";

class CardDeck : public engine::Cloneable<CardDeck>, public engine::DeviceSingleton<CardDeck> {
 public:
  using Cards = std::vector<const Card*>;

  // The reference deck. Left empty in the configuration, it is the device's reference pack.
  Cards deck;
  // The draw pile.
  Cards Deck;
  std::string cardBackFace{kDefaultCardBackFace};
  // The picture of the draw pile on the table; shows cardBackFace.
  engine::Ref<engine::Image> deckImage;

  CardDeck() = default;
  CardDeck(const CardDeck& other);  // the configuration; the copy's draw pile starts empty

  // Refills the draw pile from the reference deck in reference order and shuffles it. Fails, and
  // leaves the pile empty, when there is no reference deck.
  engine::Status InitDeck();
  // One generator step per card: each position is exchanged with a position drawn from the whole
  // list. Every device must reach the same order from the same seed, so this stays as it is.
  static void Shuffle(Cards& list);

  // The top card, removed; none when the pile is empty.
  const Card* PopCard();
  // Inserts the card at that position (clamped to the pile), unless that same card is already in
  // the pile.
  void InsertCard(std::size_t position, const Card* card);

  // The first reference card with exactly this code, or none.
  const Card* GetCardFromReferenceDeck(std::string_view code) const;
  // The reference cards for a list of codes, in order; an error when a code is unknown or a card
  // is named twice, so that a damaged state is refused as a whole.
  engine::Result<Cards> GetCardsFromReferenceDeck(const std::vector<std::string>& codes) const;

  // The draw pile's codes, bottom to top.
  std::vector<std::string> SerializeDeck() const;
  // Replaces the draw pile with the cards of these codes, bottom first; a missing or empty list
  // empties it. A list that is not a list, names an unknown code or repeats a card is refused
  // and the pile stays as it was: the state it came from cannot be trusted.
  engine::Status SetDeck(const nlohmann::json& list);
  engine::Status SetDeck(const std::vector<std::string>& codes);

  // Whether the reference pack could be loaded when the deck woke.
  const engine::Status& ReferenceDeckStatus() const { return referenceStatus_; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Status referenceStatus_;
};

}  // namespace quorrel
