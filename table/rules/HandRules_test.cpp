/*
 * Checks the hand rules on hands written as short strings of card codes. The fixture turns each
 * string into pointers to the reference deck's cards, and layouts and discards are turned back
 * into strings, so a failure shows readable cards. Where the wild rule matters, the same hand is
 * often tried with it on and off.
 */
#include "table/rules/HandRules.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/testing/Harness.h"
#include "table/cards/ReferenceDeck.h"

namespace quorrel {
namespace {

// The harness is declared before the scope because the scope is built from its device; members are
// destroyed in reverse, so the scope ends first.
class HandRulesTest : public ::testing::Test {
 protected:
  // "2S 5C 5D" -> the pack's cards, in that order.
  std::vector<const Card*> Hand(const std::string& codes) {
    std::vector<const Card*> hand;
    std::istringstream words(codes);
    for (std::string code; words >> code;) {
      const Card* found = nullptr;
      for (const Card& card : DeviceReferenceDeck().value()) {
        if (card.name == code) found = &card;
      }
      EXPECT_NE(found, nullptr) << code;
      // An unknown code fails the expectation but the test goes on, with a null in that place.
      hand.push_back(found);
    }
    return hand;
  }
  static std::string Codes(const std::vector<const Card*>& cards) {
    std::string text;
    for (const Card* card : cards) text += (text.empty() ? "" : " ") + card->name;
    return text;
  }
  engine::Harness harness{{.name = "rules"}};
  engine::DeviceScope scope{harness.device()};
};

TEST_F(HandRulesTest, WinningHands) {
  // The wild rows sit on both sides of the limit of more than two: one deuce and one pair make 2
  // and lose, while one deuce and two pairs make 3 and win. Two pairs without a deuce also make
  // only 2.
  struct Case {
    const char* hand;
    bool wild;
    bool wins;
  } cases[] = {
      {"2S 2H 5C 5D 9S 9H", false, true},   // deuces pair with deuces
      {"2S 5C 5D 9S 9H KD", false, false},
      {"2S 5C 5D 9S 9H KD", true, true},    // one deuce and two pairs
      {"2S 5C 5D 9S QH KD", true, false},   // one deuce and one pair
      {"2S 2H 2D 5C 9S KD", true, true},    // three deuces
      {"2S 2H 5C 5D 9S KD", true, true},    // two deuces and a pair
      {"7S 7C 7H KS KC KH", false, false},  // three of a kind is a pair and a single
      {"7S 7C 7H KS KC KH", true, false},
      {"AS AC 3D 3H JS JC", false, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HandRules::IsWinningHand(Hand(c.hand), c.wild), c.wins) << c.hand << (c.wild ? " wild" : "");
  }
}

TEST_F(HandRulesTest, Points) {
  EXPECT_EQ(HandRules::CalculateHandPoints(Hand("2S AC 10D JH QS KC")), 40 + 21 + 30 + 31 + 32 + 33);
  // The hand is worth 40 + 25 + 29 + 33 + 33 = 160, which does not divide by three, so the
  // rounding is tested too: 53.
  EXPECT_EQ(HandRules::CalculatePoints(Hand("2S 5C 9D KH KS"), false), 160 / 3);
  EXPECT_EQ(HandRules::CalculatePoints(Hand("2S 5C 9D KH KS"), true), 160);
}

TEST_F(HandRulesTest, ComputerDrawChoice) {
  const auto hand = Hand("4C 4D 8S JH KC");
  EXPECT_EQ(HandRules::ChooseDraw(hand, Hand("JS")[0], false), HandRules::DrawChoice::TopDiscard);
  EXPECT_EQ(HandRules::ChooseDraw(hand, Hand("4H")[0], false), HandRules::DrawChoice::Deck) << "the fours are paired";
  // The hand holds no deuce, so only the wild rule can make 2D worth taking; the next line shows
  // the deck chosen without it.
  EXPECT_EQ(HandRules::ChooseDraw(hand, Hand("2D")[0], true), HandRules::DrawChoice::TopDiscard);
  EXPECT_EQ(HandRules::ChooseDraw(hand, Hand("2D")[0], false), HandRules::DrawChoice::Deck);
  EXPECT_EQ(HandRules::ChooseDraw(hand, nullptr, true), HandRules::DrawChoice::Deck);
}

TEST_F(HandRulesTest, ComputerDiscardCandidatesKeepPairsAndWildDeuces) {
  // The fives are a pair and stay in hand. 2S has no partner, so it is held back only by the wild
  // rule and is offered in the next check.
  EXPECT_EQ(Codes(HandRules::DiscardCandidates(Hand("2S 5C 5D 9S QH KD"), true)), "9S QH KD");
  EXPECT_EQ(Codes(HandRules::DiscardCandidates(Hand("2S 5C 5D 9S QH KD"), false)), "2S 9S QH KD");
  EXPECT_EQ(Codes(HandRules::DiscardCandidates(Hand("KD 7H 7C 7S 3C 3D"), false)), "7S KD")
      << "the third seven in slot order is the unmatched one; candidates sorted by face";
}

TEST_F(HandRulesTest, WinnerLayout) {
  EXPECT_EQ(Codes(HandRules::WinnerLayout(Hand("9H 5C 9S 2H 5D 2S"), false)), "2S 2H 5C 5D 9S 9H");
  // With the wild rule, deuces never pair with each other: pairs first, then single, deuce.
  EXPECT_EQ(Codes(HandRules::WinnerLayout(Hand("KD 5C 2S 5D 9S 9H"), true)), "5C 5D 9S 9H KD 2S");
  // No pairs here, so the three singles each take one deuce, in sorted order: 2S, 2D, 2H.
  EXPECT_EQ(Codes(HandRules::WinnerLayout(Hand("2S 2H 2D 5C 9S KD"), true)), "5C 2S 9S 2D KD 2H");
  EXPECT_EQ(Codes(HandRules::WinnerLayout(Hand("2S 2H 5C 5D 9S KD"), true)), "5C 5D 9S 2S KD 2H");
}

}  // namespace
}  // namespace quorrel
