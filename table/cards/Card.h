#pragma once
// One card of the pack. Every card exists once, in the device's reference pack; the draw pile, the
// hands and the discard pile hold pointers to those objects, so two cards are the same card only
// when they are the same object. Cards are never copied.
#include <cstdint>
#include <string>
#include <utility>

#include "common/Enums.h"

namespace quorrel {


struct Card {
  Card(std::string code, std::int32_t cardFace, Suit cardSuit)
      : name(std::move(code)),
        face(cardFace),
        suit(cardSuit),
        color(static_cast<CardColor>(static_cast<std::int32_t>(cardSuit) / 2)),
        image("Cards/" + name) {}
  Card(const Card&) = delete;
  Card& operator=(const Card&) = delete;
  Card(Card&&) = default;  // only while the pack is being built, before anyone points at it
  Card& operator=(Card&&) = delete;

  std::string name;  // the card code in every saved or transmitted state
  std::int32_t face;  // 1 ace, 2 deuce, 3..10, 11 jack, 12 queen, 13 king
  Suit suit;
  CardColor color;
  std::string image;  // resource path of the face picture
};

}  // namespace quorrel
