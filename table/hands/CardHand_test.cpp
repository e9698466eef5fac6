/*
 * Drives a hand on a test table through adding, layout, discarding, sorting, zooming, flying and
 * resetting. Cards are dealt by code through AddCard, so each deal has already run the layout
 * before a test looks at it. Positions are read back from the slots' rectangles and compared with
 * figures worked out by hand.
 */
#include "table/hands/CardHand.h"

#include <gtest/gtest.h>

#include <cmath>

#include "table/testing/TestTable.h"

namespace quorrel {
namespace {

using testing::TestTable;

struct Placement {
  float x, y, angle;
};

// Skips empty slots, so an index in the result counts held cards, not slots.
std::vector<Placement> Fan(const CardHand& hand) {
  std::vector<Placement> fan;
  for (const CardVisibility* slot : hand.cards) {
    if (!slot->card) continue;
    const auto& rect = slot->gameObject().Rect();
    fan.push_back({rect.anchoredPosition.x, rect.anchoredPosition.y, rect.localRotation});
  }
  return fan;
}

void Deal(TestTable& t, const std::vector<std::string>& codes) {
  // A failed ASSERT in a helper leaves only the helper; the calling test goes on with the cards
  // dealt so far.
  for (const auto& code : codes) ASSERT_TRUE(t.hand->AddCard(t.CardOf(code)));
}

TEST(CardHand, ASixthCardGetsANewSlotRightOfTheFifthAndLowersTheOthers) {
  TestTable t;
  Deal(t, {"AS", "2S", "3S", "4S", "5S"});
  ASSERT_EQ(t.hand->cards.size(), 5u);
  CardVisibility* raised = t.hand->cards[1];
  raised->SetInteractable(true);
  // Raised by the same distance that AddCard lowers by, as Highlight undoes a raise by subtracting
  // the distance it is given.
  raised->Highlight(true, CardHand::kLowerDistance);
  t.hand->cards[4]->SetInteractable(true);

  ASSERT_TRUE(t.hand->AddCard(t.CardOf("6S")));
  ASSERT_EQ(t.hand->cards.size(), 6u);
  EXPECT_EQ(t.hand->cards[5]->card, t.CardOf("6S"));
  EXPECT_EQ(t.hand->cards[5]->image->sprite, "Cards/Back");
  // Adding a card centres the whole fan again, so only the order of the two slots is compared, not
  // a fixed x.
  EXPECT_GT(t.hand->cards[5]->gameObject().Rect().anchoredPosition.x, t.hand->cards[4]->gameObject().Rect().anchoredPosition.x);
  EXPECT_EQ(t.hand->cards[5]->gameObject().Parent(), &t.hand->gameObject());
  EXPECT_FALSE(raised->isHighlighted);
  // Covers the new card as well: putting a card into a slot face down disables its button.
  EXPECT_EQ(t.hand->InteractableCardCount(), 0);
  EXPECT_EQ(t.hand->AvailableCardCount(), 6);
  EXPECT_EQ(t.hand->SerializeHand(), (std::vector<std::string>{"AS", "2S", "3S", "4S", "5S", "6S"}));
}

TEST(CardHand, LaysTheCardsOutAsACentredFan) {
  TestTable t;
  t.hand->rotationAngle = 10;
  Deal(t, {"AS", "2S", "3S"});
  const auto fan = Fan(*t.hand);
  // With three cards the middle index is 1, so the angles are 10, 0 and -10, and an angle of 10
  // lowers a card by 10 * 10 / 5 = 20.
  const Placement expected[] = {{-60, -20, 10}, {0, 0, 0}, {60, -20, -10}};
  ASSERT_EQ(fan.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(fan[i].x, expected[i].x) << i;
    EXPECT_FLOAT_EQ(fan[i].y, expected[i].y) << i;
    EXPECT_FLOAT_EQ(fan[i].angle, expected[i].angle) << i;
  }
}

TEST(CardHand, SqueezesTheFanIntoANarrowArea) {
  const struct {
    float areaWidth;
    int cards;
    float outerX;  // of the rightmost card
  } cases[] = {
      {200, 5, 60},  // spacing (200 - 80) / 4 = 30
      {60, 1, 0},  // one card wider than the area: nothing to squeeze
      {60, 3, 0},  // every card wider than the area: stacked, not reversed
  };
  // In the first case the rightmost card stands at 30 * 4 - 30 * 4 / 2 = 60. In the last, (60 -
  // 80) / 2 = -10 is raised to 0, so all three cards share x 0.
  for (const auto& c : cases) {
    TestTable t("narrow", c.areaWidth);
    t.hand->rotationAngle = 8;
    for (int i = 0; i < c.cards; ++i) ASSERT_TRUE(t.hand->AddCard(t.deck->deck[static_cast<std::size_t>(i)]));
    const auto fan = Fan(*t.hand);
    EXPECT_FLOAT_EQ(fan.back().x, c.outerX) << c.areaWidth << " " << c.cards;
    for (const auto& placed : fan) EXPECT_TRUE(std::isfinite(placed.y) && std::isfinite(placed.angle));
  }
}

TEST(CardHand, PacksTheCardsLeftAfterADiscardFromTheMiddle) {
  TestTable t;
  t.hand->rotationAngle = 6;
  Deal(t, {"AS", "2S", "3S", "4S", "5S"});
  t.hand->cards[2]->Reset();  // the discarded card leaves its slot
  // 4S and 5S move one slot to the left, which leaves the fifth slot empty and hidden.
  t.hand->AdjustFinalHandUI(true);
  EXPECT_EQ(t.hand->SerializeHand(), (std::vector<std::string>{"AS", "2S", "4S", "5S"}));
  for (std::size_t i = 0; i < 4; ++i) EXPECT_NE(t.hand->cards[i]->card, nullptr) << i;
  EXPECT_EQ(t.hand->cards[4]->card, nullptr);
  EXPECT_FALSE(t.hand->cards[4]->gameObject().ActiveSelf());
  const auto fan = Fan(*t.hand);
  // A centred fan mirrors itself whatever its gap, so this check does not depend on the table's
  // width.
  EXPECT_FLOAT_EQ(fan.front().x, -fan.back().x);
  EXPECT_FLOAT_EQ(fan.front().angle, -fan.back().angle);
}

TEST(CardHand, SortsByFaceThenSuitAndLeavesTheCardsFaceDown) {
  TestTable t;
  Deal(t, {"7H", "2S", "7C", "KD"});
  // Turned face up first, so that the check for card backs shows that sorting turned them down.
  t.hand->ShowCards();
  t.hand->SortCards();
  EXPECT_EQ(t.hand->SerializeHand(), (std::vector<std::string>{"2S", "7C", "7H", "KD"}));
  for (const CardVisibility* slot : t.hand->cards) EXPECT_EQ(slot->image->sprite, "Cards/Back");
  t.hand->ShowCards();
  EXPECT_EQ(t.hand->cards[0]->image->sprite, "Cards/2S");
}

TEST(CardHand, ZoomsOneCardAndFliesOneIn) {
  TestTable t;
  Deal(t, {"AS", "2S"});
  // The 3 has no effect; the slot takes kZoomScale.
  t.hand->ZoomSpecificCard(3, t.CardOf("2S"));
  EXPECT_FLOAT_EQ(t.hand->cards[1]->gameObject().Rect().localScale.x, CardHand::kZoomScale);
  EXPECT_FLOAT_EQ(t.hand->cards[0]->gameObject().Rect().localScale.x, 1);
  t.hand->ZoomSpecificCard(3, nullptr);
  EXPECT_FLOAT_EQ(t.hand->cards[1]->gameObject().Rect().localScale.x, 1);

  t.hand->ShowMoveAnimation(t.CardOf("AS"), {0, 0, 0});
  // The flight places the card at its start at once, without waiting for a frame.
  EXPECT_FLOAT_EQ(t.hand->cards[0]->gameObject().Rect().WorldPosition().x, 0);
  t.harness.Advance(0.2);
  // Two cards at gap 60 rest at -30 and 30, so the flight has ended on the first card's place in
  // the fan.
  EXPECT_FLOAT_EQ(t.hand->cards[0]->gameObject().Rect().anchoredPosition.x, -30);
}

TEST(CardHand, ResetEmptiesEverySlotButKeepsThem) {
  TestTable t;
  Deal(t, {"AS", "2S", "3S"});
  t.hand->Reset();
  EXPECT_EQ(t.hand->cards.size(), 3u);
  EXPECT_EQ(t.hand->AvailableCardCount(), 0);
  EXPECT_TRUE(t.hand->SerializeHand().empty());
  Deal(t, {"KH"});
  // The new card reuses the first emptied slot, so no fourth one is cloned.
  EXPECT_EQ(t.hand->cards.size(), 3u);
  EXPECT_EQ(t.hand->cards[0]->card, t.CardOf("KH"));
}

}  // namespace
}  // namespace quorrel
