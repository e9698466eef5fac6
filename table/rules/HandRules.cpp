/*
 * Judges a hand by pairing equal faces in one pass: a card either removes its waiting partner or
 * waits itself. The win test, the computer's draw and its discards all rest on this pairing. Null
 * slots are skipped when a hand is read, and the results point to the caller's cards without
 * owning them.
 */
#include "table/rules/HandRules.h"

#include <algorithm>

#include "table/hands/CardHand.h"

namespace quorrel::HandRules {

// For 7S 7C 7H KD the first two sevens cancel out, and 7H and KD are left.
std::vector<const Card*> UnmatchedCards(Cards hand) {
  std::vector<const Card*> unmatched;
  for (const Card* card : hand) {
    if (!card) continue;
    auto partner = std::find_if(unmatched.begin(), unmatched.end(), [&](const Card* c) { return c->face == card->face; });
    if (partner != unmatched.end()) {
      unmatched.erase(partner);
    } else {
      unmatched.push_back(card);
    }
  }
  return unmatched;
}

bool IsWinningHand(Cards hand, bool isWildCardEnabled) {
  std::vector<const Card*> unmatched;
  int deuces = 0;
  int pairs = 0;
  for (const Card* card : hand) {
    if (!card) continue;
    // Each deuce counts singly, and a pair of deuces is not added to the pairs, so none counts
    // twice. 2S 5C 5D 9S 9H KD gives one deuce and two pairs: 3, a wild win.
    if (IsDeuce(*card)) ++deuces;
    auto partner = std::find_if(unmatched.begin(), unmatched.end(), [&](const Card* c) { return c->face == card->face; });
    if (partner != unmatched.end()) {
      unmatched.erase(partner);
      if (!IsDeuce(*card)) ++pairs;
    } else {
      unmatched.push_back(card);
    }
  }
  return unmatched.empty() || (isWildCardEnabled && deuces + pairs > 2);
}

int CalculateHandPoints(Cards hand) {
  int points = 0;
  for (const Card* card : hand) {
    if (card) points += IsDeuce(*card) ? 40 : card->face + 20;
  }
  return points;
}

int CalculatePoints(Cards localHand, bool isWinner) {
  const int points = CalculateHandPoints(localHand);
  // Whole-number division: 160 points become 53 after a loss.
  return isWinner ? points : points / 3;
}

std::vector<const Card*> WinnerLayout(Cards hand, bool isWildCardEnabled) {
  std::vector<const Card*> sorted;
  for (const Card* card : hand) {
    if (card) sorted.push_back(card);
  }
  sorted = CardHand::SortCards(std::move(sorted));
  const bool hasDeuce = std::any_of(sorted.begin(), sorted.end(), [](const Card* c) { return IsDeuce(*c); });
  if (!isWildCardEnabled || !hasDeuce) return sorted;

  std::vector<const Card*> pairs, singles, deuces;
  for (const Card* card : sorted) {
    // Deuces never enter the singles, so this search cannot pair them and each stays free to stand
    // beside a single.
    auto partner = std::find_if(singles.begin(), singles.end(), [&](const Card* c) { return c->face == card->face; });
    if (partner != singles.end()) {
      pairs.push_back(*partner);
      pairs.push_back(card);
      singles.erase(partner);
    } else if (IsDeuce(*card)) {
      deuces.push_back(card);
    } else {
      singles.push_back(card);
    }
  }
  std::vector<const Card*> layout = pairs;
  // Runs to the longer list, so surplus cards are kept: single 9S with deuces 2S, 2D and 2H gives
  // 9S 2S 2D 2H.
  for (std::size_t i = 0; i < std::max(singles.size(), deuces.size()); ++i) {
    if (i < singles.size()) layout.push_back(singles[i]);
    if (i < deuces.size()) layout.push_back(deuces[i]);
  }
  return layout;
}

DrawChoice ChooseDraw(Cards hand, const Card* topDiscard, bool isWildCardEnabled) {
  if (!topDiscard) return DrawChoice::Deck;
  // Comes before the pair test, because a wild deuce is worth taking even when the hand has no
  // partner for it.
  if (isWildCardEnabled && IsDeuce(*topDiscard)) return DrawChoice::TopDiscard;
  const auto unmatched = UnmatchedCards(hand);
  const bool completesPair =
      std::any_of(unmatched.begin(), unmatched.end(), [&](const Card* c) { return c->face == topDiscard->face; });
  return completesPair ? DrawChoice::TopDiscard : DrawChoice::Deck;
}

std::vector<const Card*> DiscardCandidates(Cards hand, bool isWildCardEnabled) {
  // Pairing runs in slot order before sorting, which decides which of three equal cards is left
  // over. The result is empty when every card is paired or only wild deuces remain.
  auto unmatched = UnmatchedCards(hand);
  if (unmatched.size() > 1) unmatched = CardHand::SortCards(std::move(unmatched));
  std::erase_if(unmatched, [&](const Card* c) { return isWildCardEnabled && IsDeuce(*c); });
  return unmatched;
}

}  // namespace quorrel::HandRules
