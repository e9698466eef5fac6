/*
 * Plays the local seat of a test table with presses, taps and drags, and checks which cards leave
 * the hand. Each test first calls StartLocalDiscardPhase, which deals from a fixed seed, draws and
 * waits until the six cards can be played. The time-out tests then let the turn timer run out and
 * use turnSerial to tell whether the turn has passed on.
 */
#include "table/players/Player.h"

#include <gtest/gtest.h>

#include "table/match/MatchTestTable.h"
#include "table/timer/TimerHandler.h"

namespace quorrel {
namespace {

class PlayerTest : public ::testing::Test {
 protected:
  // The local seat plays first; it draws and stands in its discard phase with its cards playable.
  void StartLocalDiscardPhase() {
    // The deal moves the dealer on by one, to seat 3, which puts seat 0 first.
    MatchSettings::Current().DealerIndex = 2;
    table.Start(17);
    ASSERT_TRUE(table.RunUntil([&] { return table.LocalAwaits(TurnPhase::AwaitingDraw); }, 10));
    ASSERT_TRUE(table.Controller().PullCardFromDeck());
    // The drawn card needs time to arrive, and input before all six slots are interactable would
    // not be a fair test.
    ASSERT_TRUE(table.RunUntil([&] { return table.Seat(0).hand->InteractableCardCount() == 6; }, 3));
    ASSERT_EQ(table.Controller().phase, TurnPhase::AwaitingDiscard) << "the seed's draw must not win";
  }
  engine::Vec2 CentreOfSlot(std::size_t slot) {
    return engine::Harness::CentreOf(table.Seat(0).hand->cards[slot]->gameObject());
  }

  testing::MatchTable table;
};

TEST_F(PlayerTest, AnUpwardSwipeOnAPlayableCardDiscardsIt) {
  StartLocalDiscardPhase();
  const Card* card = table.Seat(0).hand->cards[2]->card;
  const engine::Vec2 start = CentreOfSlot(2);
  table.harness.Drag(start, {start.x, start.y + 120});
  const auto held = table.Seat(0).HeldCards();
  EXPECT_EQ(held.size(), 5u);
  EXPECT_EQ(std::find(held.begin(), held.end(), card), held.end());
}

TEST_F(PlayerTest, ASwipeHeldWhenTheTimeRunsOutPlaysNothingUnderTheNotice) {
  StartLocalDiscardPhase();
  const engine::Vec2 start = CentreOfSlot(0);
  table.harness.Press(start);
  table.harness.Step();
  ASSERT_TRUE(table.RunUntil([&] { return table.PopupTitle() == "TIME OUT!"; }, 16));
  // Read while the notice is up: an unchanged serial shows that the swipe played nothing, and a
  // higher one later that the computer finished the turn.
  const int serial = table.Controller().turnSerial;
  table.harness.Move({start.x, start.y + 120});
  table.harness.Step(3);
  EXPECT_EQ(table.Seat(0).HeldCards().size(), 6u) << "the swipe came after the cards were taken away";
  EXPECT_EQ(table.Controller().turnSerial, serial);
  table.harness.Release({start.x, start.y + 120});
  ASSERT_TRUE(table.RunUntil([&] { return table.Controller().turnSerial > serial; }, 6));
  EXPECT_EQ(table.Seat(0).HeldCards().size(), 5u) << "the computer discarded for the seat after the notice";
}

TEST_F(PlayerTest, ACardSelectedWhenTheTimeRunsOutIsTheOneDiscarded) {
  StartLocalDiscardPhase();
  CardVisibility* chosen = table.Seat(0).hand->cards[3];
  const Card* card = chosen->card;
  table.harness.Tap(CentreOfSlot(3));
  // One tap only selects. A second would play the card and leave nothing for the time-out to
  // decide.
  ASSERT_EQ(table.Seat(0).currentCard, chosen);
  const int serial = table.Controller().turnSerial;
  ASSERT_TRUE(table.RunUntil([&] { return table.Controller().turnSerial > serial; }, 20));
  const auto held = table.Seat(0).HeldCards();
  EXPECT_EQ(held.size(), 5u);
  EXPECT_EQ(std::find(held.begin(), held.end(), card), held.end()) << "the selected card went to the pile";
}

}  // namespace
}  // namespace quorrel
