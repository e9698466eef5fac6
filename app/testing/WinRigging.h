#pragma once
// Gives a seat on turn, still to draw, a hand that the next card of the draw pile completes:
// two pairs and a single, with the single's partner on top of the pile. Faces on the discard pile
// and deuces are avoided, so every player (the computer too) draws that card and wins. Cards keep
// one place each: a card taken from elsewhere swaps places with the one it replaces.
#include <algorithm>
#include <string>
#include <vector>

#include "table/cards/CardDeck.h"
#include "table/hands/TableHandler.h"
#include "table/match/GameController.h"
#include "table/players/Player.h"

namespace quorrel::testing {

inline void RigNextDrawToWin(GameController& controller, int seat) {
  CardDeck& deck = *CardDeck::Instance();
  std::vector<std::string> faces;
  for (const char* face : {"A", "K", "Q", "J", "10", "9", "8", "7", "6", "5", "4", "3"}) {
    const bool onPile = std::any_of(TableHandler::Instance()->pile.begin(), TableHandler::Instance()->pile.end(),
                                    [&](const CardVisibility* c) { return c->card && c->card->name.rfind(face, 0) == 0 &&
                                                                           c->card->name.size() == std::string(face).size() + 1; });
    if (!onPile) faces.emplace_back(face);
  }
  const std::vector<std::string> hand{faces[0] + "S", faces[0] + "H", faces[1] + "C", faces[1] + "D", faces[2] + "S"};
  const Card* drawn = deck.GetCardFromReferenceDeck(faces[2] + "H");

  // Puts `card` where `replaced` is wanted out of the way: wherever `card` is now.
  const auto takeFromElsewhere = [&](const Card* card, const Card* replaced) {
    for (Player* other : controller.players) {
      for (CardVisibility* slot : other->hand->cards) {
        if (slot->card != card) continue;
        slot->SetCard(replaced);
        if (other->ShowsItsCards()) slot->ShowCard();
        return;
      }
    }
    std::replace(deck.Deck.begin(), deck.Deck.end(), card, replaced);
  };
  Player& player = *controller.players[static_cast<std::size_t>(seat)];
  std::size_t next = 0;
  for (CardVisibility* slot : player.hand->cards) {
    if (!slot->card || next >= hand.size()) continue;
    const Card* wanted = deck.GetCardFromReferenceDeck(hand[next++]);
    if (slot->card == wanted) continue;
    takeFromElsewhere(wanted, slot->card);
    slot->SetCard(wanted);
    if (player.ShowsItsCards()) slot->ShowCard();
  }
  // The winning card on top of the draw pile.
  if (std::find(deck.Deck.begin(), deck.Deck.end(), drawn) == deck.Deck.end()) {
    const Card* top = deck.Deck.back();
    deck.Deck.pop_back();
    takeFromElsewhere(drawn, top);  // into a hand: the old top card goes there instead
  }
  std::erase(deck.Deck, drawn);
  deck.Deck.push_back(drawn);
}

}  // namespace quorrel::testing
