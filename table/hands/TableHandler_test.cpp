/*
 * These tests drive the discard pile of a complete test table, together with its deck and a hand.
 * They cover the container set up at the start, the return of the oldest card to the deck, the
 * random scatter, taking the live card, flights from a hand and restoring a saved pile. Piles are
 * mostly compared through SerializeTable, which lists codes from the oldest to the live card.
 */
#include "table/hands/TableHandler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "table/cards/PseudoRandom.h"
#include "table/testing/TestTable.h"

namespace quorrel {
namespace {

using testing::TestTable;

TEST(TableHandler, MakesItsContainerWhereTheTemplateWas) {
  TestTable t;
  ASSERT_EQ(TableHandler::Instance(), t.table);
  engine::GameObject& area = t.table->gameObject();
  ASSERT_NE(t.table->container, nullptr);
  EXPECT_EQ(t.table->container->Name(), "Container");
  EXPECT_EQ(t.table->container->Parent(), &area);
  EXPECT_EQ(t.table->container->SiblingIndex(), 1u);  // between "Before" and "After"
  EXPECT_EQ(area.Children()[2]->Name(), "After");
  EXPECT_EQ(t.table->container->Rect().LocalPosition(), (engine::Vec3{0, 0, 0}));
  EXPECT_EQ(t.table->cardRef->Parent(), t.table->container);
}

TEST(TableHandler, AThirdDiscardSendsTheOldestUnderTheDrawPile) {
  TestTable t;
  // A draw pile of two known cards makes the place of the returned card visible.
  ASSERT_TRUE(t.deck->SetDeck(std::vector<std::string>{"9C", "KH"}));
  PseudoRandom::SetSeed(77);
  for (const char* code : {"AS", "2S"}) t.table->SetTopCard(t.CardOf(code));
  // The live card is made tappable first, so that the later check shows the third discard took
  // that away.
  t.table->SetInteractable(true);
  CardVisibility* oldest = t.table->pile.front();
  // The reference empties once its object is destroyed, which the test checks after a step.
  engine::Ref<engine::GameObject> oldestObject(&oldest->gameObject());

  CardVisibility* top = t.table->SetTopCard(t.CardOf("3S"));
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(t.table->SerializeTable(), (std::vector<std::string>{"2S", "3S"}));
  // AS comes in at index 0, the bottom of the draw pile, ahead of the two cards already there.
  EXPECT_EQ(t.deck->SerializeDeck(), (std::vector<std::string>{"AS", "9C", "KH"}));
  EXPECT_FALSE(t.table->pile.front()->IsInteractable());
  EXPECT_EQ(top->image->sprite, "Cards/3S");
  EXPECT_EQ(top->gameObject().Parent(), t.table->container);
  EXPECT_EQ(PseudoRandom::Seed(), 77);  // the pile's looks use the ordinary random source
  t.harness.Step();
  EXPECT_FALSE(oldestObject);
}

TEST(TableHandler, ScattersDiscardsWithinTheirSpread) {
  TestTable t;
  // The offset and tilt are random, so twenty discards are tried to give a value outside the
  // spread more chances to appear.
  for (int i = 0; i < 20; ++i) {
    const CardVisibility* element = t.table->SetTopCard(t.deck->deck[static_cast<std::size_t>(i)]);
    const auto& rect = element->gameObject().Rect();
    EXPECT_LE(std::abs(rect.LocalPosition().x), t.table->positionSpread);
    // The scatter is sideways only, and the container is not turned here, so local y stays zero.
    EXPECT_FLOAT_EQ(rect.LocalPosition().y, 0);
    EXPECT_LE(std::abs(rect.localRotation), t.table->rotationSpread);
    EXPECT_TRUE(element->gameObject().ActiveSelf());
  }
}

TEST(TableHandler, TakingTheLiveCardLeavesTheOneBelowOnTop) {
  TestTable t;
  EXPECT_EQ(t.table->PopCard(), nullptr);
  EXPECT_EQ(t.table->TopCard(), nullptr);
  t.table->SetInteractable(true);  // an empty pile: nothing happens
  EXPECT_TRUE(t.table->SerializeTable().empty());

  t.table->SetTopCard(t.CardOf("QD"));
  EXPECT_EQ(t.table->SerializeTable(), std::vector<std::string>{"QD"});
  t.table->SetTopCard(t.CardOf("10H"));
  CardVisibility* taken = t.table->PopCard();
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(taken->card, t.CardOf("10H"));
  EXPECT_EQ(t.table->TopCard(), t.CardOf("QD"));
  // The live card is already off the pile, so only the QD below it is turned over.
  t.table->HideCards();
  EXPECT_EQ(t.table->pile.back()->image->sprite, "Cards/Back");
}

TEST(TableHandler, ADiscardFromAHandFliesInFromTheCard) {
  TestTable t;
  ASSERT_TRUE(t.hand->AddCard(t.CardOf("5D")));
  const CardVisibility& fromHand = *t.hand->cards[0];
  const engine::Vec3 start = fromHand.gameObject().Rect().WorldPosition();
  // Only the card and its position are taken from the hand's element, which itself stays in the
  // hand.
  CardVisibility* top = t.table->SetTopCard(fromHand);
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->card, t.CardOf("5D"));
  // No time has passed, so the new element still stands at the flight's start.
  EXPECT_FLOAT_EQ(top->gameObject().Rect().WorldPosition().y, start.y);
  // Longer than the 0.15 s flight, so the element has landed.
  t.harness.Advance(0.2);
  const engine::Vec3 landed = top->gameObject().Rect().LocalPosition();  // its scattered place on the pile
  EXPECT_FLOAT_EQ(landed.y, 0);
  EXPECT_LE(std::abs(landed.x), t.table->positionSpread);
}

TEST(TableHandler, RestoresAPileOrRefusesItWhole) {
  TestTable t;
  ASSERT_TRUE(t.table->SetTable(nlohmann::json::parse(R"(["4C", "JH"])")));
  EXPECT_EQ(t.table->SerializeTable(), (std::vector<std::string>{"4C", "JH"}));
  // Two cards fit the limit, so restoring them pushes none under the draw pile.
  EXPECT_TRUE(t.deck->Deck.empty());

  const struct {
    std::string list;
    std::string complaint;
  } cases[] = {
      {R"(["AS", "XX"])", "unknown card code \"XX\""},
      {R"(["AS", "AS"])", "\"AS\" is listed twice"},
      {R"(["AS", "2S", "3S"])", "at most 2"},
      {R"("AS")", "must be a list"},
  };
  // Some of these lists begin with a valid card. Comparing the pile after each refusal shows that
  // no such card was discarded before the error was found.
  for (const auto& c : cases) {
    const auto restored = t.table->SetTable(nlohmann::json::parse(c.list));
    ASSERT_FALSE(restored) << c.list;
    EXPECT_NE(restored.error().message.find(c.complaint), std::string::npos) << restored.error().message;
    EXPECT_EQ(t.table->SerializeTable(), (std::vector<std::string>{"4C", "JH"}));
  }
}

}  // namespace
}  // namespace quorrel
