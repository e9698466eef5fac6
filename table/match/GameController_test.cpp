/*
 * Plays matches on a virtual clock to check the deal, the dealer's rotation, time-outs, refused
 * moves and a match played by taps. The tests load the table with a fixed shuffle seed, then run
 * frames until a condition holds or a time limit passes. Dealer and seed are set before the table
 * loads, because the deal depends on both. The waits watch the controller's phase, seat index and
 * turn serial, or the popup title.
 */
#include "table/match/GameController.h"

#include <gtest/gtest.h>

#include "table/cards/CardDeck.h"
#include "table/hands/TableHandler.h"
#include "table/match/MatchTestTable.h"
#include "table/timer/TimerHandler.h"

namespace quorrel {
namespace {

class GameControllerTest : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so each gets its own harness and device, and
  // DealerIndex is back at -1 unless the test sets it.
  testing::MatchTable table;
};

TEST_F(GameControllerTest, TheDealGivesFiveCardsEachStartingAfterTheDealer) {
  MatchSettings::Current().DealerIndex = 2;  // moves on to 3 for this match
  table.Start(99);
  // The copy must be taken while all 52 cards are in the pile; the deal waits 0.3 s before its
  // first card, which leaves frames to catch it.
  ASSERT_TRUE(table.RunUntil([&] { return CardDeck::Instance()->Deck.size() == 52; }, 1));
  const std::vector<const Card*> pile = CardDeck::Instance()->Deck;  // top is last
  ASSERT_TRUE(table.RunUntil([&] { return table.Controller().PlayerIndex == 0; }, 10));
  EXPECT_EQ(MatchSettings::Current().DealerIndex, 3);
  // Card k of the deal goes to seat k % 4 (seat 0 first, the dealer last in each pass).
  for (int seat = 0; seat < 4; ++seat) {
    std::vector<const Card*> expected;
    // The pile is dealt from its back: seat 2 in pass 1 gets card 6, at index 52 - 1 - 6 = 45.
    for (int pass = 0; pass < 5; ++pass) expected.push_back(pile[pile.size() - 1 - static_cast<std::size_t>(pass * 4 + seat)]);
    auto held = table.Seat(seat).HeldCards();
    // Both lists are sorted by pointer, since the check is about which cards the seat holds and
    // not their order in the hand.
    std::sort(held.begin(), held.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(held, expected) << "seat " << seat;
  }
  EXPECT_EQ(TableHandler::Instance()->TopCard(), pile[pile.size() - 21]) << "the 21st card opens the discard pile";
}

TEST_F(GameControllerTest, TheFirstMatchOfARunDealsFromSeatZeroAndTheNextMovesOn) {
  table.Start(5);
  // PlayerIndex first becomes the dealer's seat, 0, when the cards are out; it reaches 1 only once
  // the opening card is down and the turn has passed.
  ASSERT_TRUE(table.RunUntil([&] { return table.Controller().PlayerIndex == 1; }, 10));
  EXPECT_EQ(MatchSettings::Current().DealerIndex, 0);
  EXPECT_EQ(table.PopupTitle(), "") << "the PLAY! notice is gone before the first turn";
  // The second table loads on the same device, whose MatchSettings outlive the table, so the
  // dealer goes from 0 to 1 and seat 2 opens.
  table.Start(5);
  ASSERT_TRUE(table.RunUntil([&] { return table.Controller().PlayerIndex == 2; }, 10));
  EXPECT_EQ(MatchSettings::Current().DealerIndex, 1);
}

TEST_F(GameControllerTest, ALocalTimeOutShowsTheNoticeWithControlsOffThenTheComputerPlays) {
  MatchSettings::Current().DealerIndex = 2;  // seat 0 plays first
  table.Start(17);
  ASSERT_TRUE(table.RunUntil([&] { return table.LocalAwaits(TurnPhase::AwaitingDraw); }, 10));
  ASSERT_TRUE(table.RunUntil([&] { return table.PopupTitle() == "TIME OUT!"; }, 16));
  EXPECT_FALSE(table.Controller().deck->IsInteractable()) << "nothing may be drawn under the notice";
  table.harness.Tap(engine::Harness::CentreOf(table.Controller().deck->gameObject()));
  EXPECT_EQ(table.Seat(0).HeldCards().size(), 5u) << "a tap on the deck under the notice draws nothing";
  // The hand has five cards both before and after the computer's move, so the turn serial is what
  // proves that the turn was played.
  const int serial = table.Controller().turnSerial;
  ASSERT_TRUE(table.RunUntil([&] { return table.Controller().turnSerial > serial; }, 6));
  EXPECT_EQ(table.Seat(0).HeldCards().size(), 5u) << "the computer drew and discarded for the seat";
}

TEST_F(GameControllerTest, ATimeOutDuringADrawWaitsForTheWinTest) {
  MatchSettings::Current().DealerIndex = 2;
  table.Start(17);
  ASSERT_TRUE(table.RunUntil([&] { return table.LocalAwaits(TurnPhase::AwaitingDraw); }, 10));
  // Draw 0.2 s before the end of the turn: the timer runs out during the draw's steps.
  table.harness.Advance(14.8);
  ASSERT_TRUE(table.Controller().PullCardFromDeck());
  ASSERT_TRUE(table.RunUntil([&] { return !TimerHandler::Instance()->IsTimerActive(); }, 1));
  // The phase stays DrawChain through the sort, the 0.2 s pause and the win test, so the clock can
  // run out while the draw is still undecided.
  EXPECT_EQ(table.Controller().phase, TurnPhase::DrawChain);
  EXPECT_EQ(table.PopupTitle(), "") << "no notice while the draw is being tested";
  ASSERT_TRUE(table.RunUntil([&] { return table.Controller().phase != TurnPhase::DrawChain; }, 3));
  if (table.Controller().phase == TurnPhase::Over) return;  // the draw won: no time-out at all
  EXPECT_TRUE(table.RunUntil([&] { return table.PopupTitle() == "TIME OUT!"; }, 1));
}

TEST_F(GameControllerTest, MovesThatDoNotFitTheTurnAreRefused) {
  MatchSettings::Current().DealerIndex = 2;
  table.Start(17);
  ASSERT_TRUE(table.RunUntil([&] { return table.LocalAwaits(TurnPhase::AwaitingDraw); }, 10));
  Player& local = table.Seat(0);
  EXPECT_FALSE(table.Controller().PlayCard(local.hand->cards[0])) << "no discard with five cards";
  ASSERT_TRUE(local.PlayCard("-2"));
  EXPECT_FALSE(local.PlayCard("-2")) << "a second draw in the same turn";
  EXPECT_FALSE(local.PlayCard("-4"));
  ASSERT_TRUE(table.RunUntil([&] { return table.Controller().phase != TurnPhase::DrawChain; }, 3));
  if (table.Controller().phase == TurnPhase::Over) return;
  EXPECT_FALSE(local.PlayCard("ZZ"));
  EXPECT_TRUE(table.harness.device().GetLog().Contains("Card not found."));
  // Seat 1 is not on turn, so its press must change nothing; the card counts at the end would show
  // a stray draw or discard.
  table.Seat(1).OnPlayButton();
  local.OnPlayButton();
  local.OnPlayButton();  // a second press while the first choice is pending does nothing
  ASSERT_TRUE(table.RunUntil([&] { return table.Controller().PlayerIndex == 1; }, 3));
  EXPECT_EQ(local.HeldCards().size(), 5u);
  EXPECT_EQ(table.Seat(1).HeldCards().size(), 5u);
}

// The whole match through the screen: the local player taps the deck, then a card twice.
TEST_F(GameControllerTest, APlayerFinishesAMatchByTapping) {
  table.Start(2024);
  std::string result;
  int taps = 0;
  const bool finished = table.RunUntil(
      [&] {
        const std::string title = table.PopupTitle();
        if (title == "YOU WIN!" || title == "YOU LOSE!") {
          result = title;
          return true;
        }
        return false;
      },
      0.1);
  ASSERT_FALSE(finished);
  // The step limit ends the test if the match never produces a result.
  for (int step = 0; step < 20000 && result.empty(); ++step) {
    if (table.LocalAwaits(TurnPhase::AwaitingDraw) && table.Controller().deck->IsInteractable()) {
      table.harness.Tap(engine::Harness::CentreOf(table.Controller().deck->gameObject()));
      ++taps;
    } else if (table.LocalAwaits(TurnPhase::AwaitingDiscard) && table.Seat(0).hand->InteractableCardCount() == 6) {
      // The slot follows the step counter, for instance 100 % 6 = 4, so the discards do not all
      // come from one position.
      CardVisibility* card = table.Seat(0).hand->cards[static_cast<std::size_t>(step % 6)];
      table.harness.Tap(engine::Harness::CentreOf(card->gameObject()));
      table.harness.Tap(engine::Harness::CentreOf(card->gameObject()));
      taps += 2;
    } else {
      table.harness.Step();
    }
    // The title is read on each pass because the result notice closes by itself and a later look
    // could miss it.
    const std::string title = table.PopupTitle();
    if (title == "YOU WIN!" || title == "YOU LOSE!") result = title;
  }
  EXPECT_FALSE(result.empty());
  EXPECT_GT(taps, 0);
}

}  // namespace
}  // namespace quorrel
