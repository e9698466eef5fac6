/*
 * These tests run one card element on a simulated table and check its picture, raise, flight and
 * swipe. The fixture makes a live face-up 7H, and each test then calls the element directly or
 * presses and moves a pointer through the harness. Time advances only through Step and Advance, so
 * a flight or swipe can be checked at an exact frame. Positions are compared in world space where
 * the raise or flight is what matters.
 */
#include "table/hands/CardVisibility.h"

#include <gtest/gtest.h>

#include "table/testing/TestTable.h"

namespace quorrel {
namespace {

using testing::TestTable;

class CardVisibilityTest : public ::testing::Test {
 protected:
  // Activated before the card is set, because the element finds its image and button on waking and
  // the following calls change both.
  CardVisibility& Element(std::string name = "Card") {
    auto& object = testing::MakeCardElement(t.canvas, std::move(name));
    object.SetActive(true);
    auto& element = *object.GetComponent<CardVisibility>();
    element.SetCard(t.CardOf("7H"));
    element.ShowCard();
    element.SetInteractable(true);
    return element;
  }
  TestTable t;
};

TEST_F(CardVisibilityTest, FaceUpFaceDownAndEmpty) {
  CardVisibility& element = Element();
  EXPECT_EQ(element.image->sprite, "Cards/7H");
  element.HideCard();
  EXPECT_EQ(element.image->sprite, "Cards/Back");
  EXPECT_FALSE(element.IsInteractable());
  EXPECT_TRUE(element.gameObject().ActiveSelf());

  element.isForceShow = true;
  element.HideCard();
  EXPECT_EQ(element.image->sprite, "Cards/7H");
  element.Reset();
  EXPECT_EQ(element.card, nullptr);
  EXPECT_FALSE(element.isForceShow);
  EXPECT_FALSE(element.gameObject().ActiveSelf());
  EXPECT_FALSE(element.IsInteractable());  // a hidden element takes no taps
  element.ShowCard();  // nothing to show
  EXPECT_FALSE(element.gameObject().ActiveSelf());
}

TEST_F(CardVisibilityTest, RaisingMovesAlongTheScreensUpAxisAndResetLowersIt) {
  auto& turned = t.canvas.GetWorld().Create("Turned", &t.canvas);
  // With the parent turned by 90 degrees, a raise along the element's own y axis would shift world
  // x instead, so the unchanged x below shows that the screen's axis is used.
  turned.Rect().localRotation = 90;  // a seat on the side of the table
  CardVisibility& element = Element();
  element.gameObject().SetParent(&turned);
  const engine::Vec3 start = element.gameObject().Rect().WorldPosition();
  element.Highlight(true, 30);
  element.Highlight(true, 30);  // already raised: nothing
  const engine::Vec3 raised = element.gameObject().Rect().WorldPosition();
  EXPECT_NEAR(raised.x, start.x, 1e-3);
  EXPECT_NEAR(raised.y, start.y + 30, 1e-3);
  element.Highlight(false, 30);
  EXPECT_NEAR(element.gameObject().Rect().WorldPosition().y, start.y, 1e-3);

  element.upDirection = -1;
  element.Highlight(true, 30);
  EXPECT_NEAR(element.gameObject().Rect().WorldPosition().y, start.y - 30, 1e-3);
  // Reset happens while the element is raised downwards, so it has to add the 30 back using the
  // remembered state.
  element.Reset();
  EXPECT_FALSE(element.isHighlighted);
  EXPECT_NEAR(element.gameObject().Rect().WorldPosition().y, start.y, 1e-3);
}

TEST_F(CardVisibilityTest, FliesInOverAFractionOfASecondOfGameTimeThenKeepsItsLayoutPlace) {
  CardVisibility& element = Element();
  engine::RectTransform& rect = element.gameObject().Rect();
  rect.anchoredPosition = {100, 0};
  const engine::Vec3 end = rect.WorldPosition();
  const engine::Vec3 start{end.x - 300, end.y, 0};
  element.StartRoutine(element.MoveCard(start));
  // No frame has run yet: the routine places the element at its start before it first waits.
  EXPECT_FLOAT_EQ(rect.WorldPosition().x, start.x);  // placed at once
  t.harness.device().GetClock().SetTimeScale(0);
  t.harness.Step(3);
  EXPECT_FLOAT_EQ(rect.WorldPosition().x, start.x);  // game time stands still
  t.harness.device().GetClock().SetTimeScale(1);
  t.harness.Step(2);  // 2/30 s of the 0.15 s
  // 0.0667 s of 0.15 s is 0.444 of the way, about 133 of the 300 units.
  EXPECT_NEAR(rect.WorldPosition().x, start.x + 300.0f * (2.0f / 30) / 0.15f, 0.01f);
  t.harness.Advance(0.2);
  EXPECT_EQ(rect.anchoredPosition, (engine::Vec2{100, 0}));
}

TEST_F(CardVisibilityTest, ASwipeNeedsMoreThanFiftyPixelsUpFromAnInteractableCard) {
  const struct {
    float rise;
    bool interactable;
    bool swiped;
  } cases[] = {{50, true, false}, {51, true, true}, {200, false, false}, {-80, true, false}};
  // A rise of exactly 50 does not count, since the limit must be exceeded.
  for (const auto& c : cases) {
    CardVisibility& element = Element("Swiped");
    element.SetInteractable(c.interactable);
    int swipes = 0;
    element.OnSwipe = [&](CardVisibility& swiped) {
      EXPECT_EQ(&swiped, &element);
      ++swipes;
    };
    const engine::Vec2 press = engine::Harness::CentreOf(element.gameObject());
    t.harness.Press(press);
    t.harness.Step();
    t.harness.Move({press.x + 5, press.y + c.rise});
    // Three frames pass with the pointer still past the limit, yet OnSwipe may be called only once
    // per press.
    t.harness.Step(3);
    EXPECT_EQ(swipes, c.swiped ? 1 : 0) << "rise " << c.rise;
    t.harness.Release(press);
    t.harness.Step();
    // The element is removed so that the next case's press cannot land on it.
    t.canvas.GetWorld().Destroy(&element.gameObject());
    t.harness.Step();
  }
}

TEST_F(CardVisibilityTest, ReleasingEndsTheSwipe) {
  CardVisibility& element = Element();
  int swipes = 0;
  element.OnSwipe = [&](CardVisibility&) { ++swipes; };
  const engine::Vec2 press = engine::Harness::CentreOf(element.gameObject());
  t.harness.Press(press);
  t.harness.Step();
  t.harness.Release({press.x, press.y + 20});
  t.harness.Step();
  // This is 100 pixels above the press, enough for a swipe if the release had not ended it.
  t.harness.Move({press.x, press.y + 100});
  t.harness.Step();
  EXPECT_EQ(swipes, 0);
  EXPECT_FALSE(element.isSwiping);
}

}  // namespace
}  // namespace quorrel
