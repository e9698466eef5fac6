#pragma once
// The rules of a hand, free of any table object: the winning-hand test, the points, the layout of
// a winning hand and the computer player's choices. Hands are given in slot order.
#include <span>
#include <vector>

#include "table/cards/Card.h"

namespace quorrel::HandRules {

using Cards = std::span<const Card* const>;

constexpr int kDeuceFace = 2;
inline bool IsDeuce(const Card& card) { return card.face == kDeuceFace; }

// Equal faces paired off in slot order; what is left, in slot order. Three of a kind leaves the
// third of them.
std::vector<const Card*> UnmatchedCards(Cards hand);

// Every card pairs with one of equal face (two deuces pair too); or, with the wild rule, deuces
// and pairs of other faces number more than two together.
bool IsWinningHand(Cards hand, bool isWildCardEnabled);

// 40 for a deuce, face + 20 for any other card.
int CalculateHandPoints(Cards hand);
// The local player's points: the hand's points, a third of them (rounded down) after a loss.
int CalculatePoints(Cards localHand, bool isWinner);

// The order in which a winning hand is shown as three groups of two: sorted, and with the wild
// rule and a deuce present, pairs first and then each single followed by a deuce.
std::vector<const Card*> WinnerLayout(Cards hand, bool isWildCardEnabled);

enum class DrawChoice { Deck, TopDiscard };
// The computer player's draw: the top discard when it is a deuce under the wild rule, or when it
// completes a pair with an unmatched card; otherwise the deck.
DrawChoice ChooseDraw(Cards hand, const Card* topDiscard, bool isWildCardEnabled);

// The cards the computer player may discard: the unmatched cards sorted by face then suit,
// without deuces under the wild rule.
std::vector<const Card*> DiscardCandidates(Cards hand, bool isWildCardEnabled);

}  // namespace quorrel::HandRules
