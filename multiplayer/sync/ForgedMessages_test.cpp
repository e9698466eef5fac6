// Messages that the rules do not allow from their sender, or that do not fit the match, are
// logged and dropped; the match goes on as if they had never come.
#include <gtest/gtest.h>

#include <string>

#include "multiplayer/sync/ChatRoomConnection.h"
#include "multiplayer/sync/InProcessMatch.h"
#include "multiplayer/sync/MultiplayerDataController.h"
#include "table/cards/PseudoRandom.h"
#include "table/match/GameController.h"
#include "table/players/Player.h"

namespace quorrel {
namespace {

using Json = nlohmann::json;

// One case: a message, the user it claims to come from, the device it reaches and the reason it
// has to be dropped for.
struct Forgery {
  std::string name;
  // Server index of the device that gets the message, not its local seat number.
  int receiver;
  std::string sender;
  // Builds the message from the receiver's controller (for the next message number).
  std::function<Json(const MultiplayerDataController&)> message;
  // Part of the expected log line. An unchanged match alone would not tell which check stopped the
  // message.
  std::string logged;
};

Json Envelope(const char* type, const char* what, const Json& data) { return Json{{"T", type}, {"W", what}, {"D", data}}; }

// With the receiver's seed, as a message of the running match carries.
Json TurnOfSeatZero(const MultiplayerDataController& c, std::vector<std::string> actions, const char* dealer = "0") {
  // The number and the turn fit the receiver, so neither gives the message away: after message 7
  // it carries "I" as "8". The seed is read from the current device, so this has to run in the
  // receiver's scope.
  return Json{{"I", std::to_string(c.lastMessageId + 1)}, {"S", PseudoRandom::Seed()}, {"L", dealer},
              {"c", std::to_string(c.turnCounter)}, {"i", "0"}, {"p", std::move(actions)}};
}

class ForgedMessageTest : public ::testing::TestWithParam<Forgery> {};

// Brings a three-player match to a standstill on the master's draw, hands one forged message to
// the receiver, and compares everything the message could have changed with what was noted before.
// Then the match is played to its end, which shows that the drop left nothing behind that stops or
// splits it.
TEST_P(ForgedMessageTest, IsDroppedAndTheMatchGoesOn) {
  const Forgery& f = GetParam();
  InProcessMatch match({.humans = {0, 1, 2}, .seed = 41});
  ASSERT_TRUE(match.Connect());
  ASSERT_TRUE(match.StartMatch());
  // The other devices go on playing by themselves, so the match moves until it is the master's
  // turn and then waits there.
  match.Master().autoplay = false;
  // The master's own seat waits for its draw on every device.
  const auto masterAwaitsDraw = [&] {
    for (auto* m : match.Members()) {
      bool waiting = false;
      match.On(m->serverIndex, [&] {
        const auto* table = GameController::Instance();
        // From turn 3 on the match has some played cards to lose. The seat is compared by server
        // index, since each device counts its seats from its own place.
        waiting = table && m->controller->turnCounter >= 3 && table->phase == TurnPhase::AwaitingDraw &&
                  m->controller->GetServerIndex(table->PlayerIndex) == 0;
      });
      // One device that is still behind is enough to wait on: its own late messages would
      // otherwise change the state during the comparison.
      if (!waiting) return false;
    }
    return true;
  };
  ASSERT_TRUE(match.RunUntil(masterAwaitsDraw, 300));

  InProcessMatch::Member& receiver = *match.MemberAt(f.receiver);
  const MultiplayerDataController& controller = *receiver.controller;
  Json seats;
  match.On(f.receiver, [&] { seats = controller.GetConvertedOnlineProfileData(); });
  // These are copies, because the controller behind the reference is the one the message acts on.
  const int turn = controller.turnCounter;
  const auto played = controller.playedCards;
  const std::string master = receiver.connection->MasterUserId;
  const auto before = match.StateOf(f.receiver);
  match.On(f.receiver, [&] {
    // Built in the receiver's scope, as some builders read its table and its seed.
    const Json message = f.message(controller);
    // Claims pass the room's own check first, as everything from outside the seats.
    if (f.sender == "intruder" || message.value("W", "") == "M") {
      receiver.connection->OnPublicMessage(InProcessMatch::kRoomName, f.sender, message);
    } else {
      // This goes past the room's check, so the refusal has to come from the handling of the
      // message itself, also for the stranger who asks for a turn.
      receiver.connection->HandleMessage(f.sender, message);
    }
  });
  match.Step();  // a snapshot is checked once the frame's routines run
  EXPECT_TRUE(receiver.device->GetLog().Contains(f.logged)) << f.name;
  EXPECT_EQ(controller.turnCounter, turn);
  EXPECT_EQ(controller.playedCards, played);
  EXPECT_EQ(receiver.connection->MasterUserId, master);
  match.On(f.receiver, [&] { EXPECT_EQ(controller.GetConvertedOnlineProfileData(), seats); });
  EXPECT_EQ(match.StateOf(f.receiver), before);

  // The master's seat has been waiting for its draw; from here on it is played automatically
  // again.
  match.Master().autoplay = true;
  // Decided is required: reaching the turn limit with equal tables would not be enough.
  EXPECT_EQ(match.PlayToEnd(200, 3000), InProcessMatch::Outcome::Decided);
  EXPECT_EQ(match.Differences(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Forgeries, ForgedMessageTest,
    ::testing::Values(
        Forgery{"AnotherPlayersSeat", 1, "player2",
                [](const auto& c) { return Envelope("G", "E", TurnOfSeatZero(c, {"-2"})); }, "the sender does not play that seat"},
        Forgery{"ADealFromAPlayer", 1, "player2",
                [](const auto& c) { return Envelope("G", "E", TurnOfSeatZero(c, {}, "-1")); }, "this match is dealt already"},
        Forgery{"AnUnknownCard", 1, "player0",
                [](const auto& c) { return Envelope("G", "E", TurnOfSeatZero(c, {"-2", "XX"})); }, "unknown action"},
        Forgery{"ADiscardBeforeTheDraw", 1, "player0",
                [](const auto& c) {
                  // A real card, but not one the seat may discard with five cards in hand.
                  const auto* table = GameController::Instance();
                  return Envelope("G", "E", TurnOfSeatZero(c, {table->ActivePlayer().hand->SerializeHand().front()}));
                },
                "Refused the replayed action"},
        Forgery{"ASeatListFromAPlayer", 1, "player2",
                [](const auto& c) {
                  // The list stays complete and well formed, with player2 in seat 0 and the
                  // master's mark moved along, so it is the sender that rules it out.
                  Json list = c.GetConvertedOnlineProfileData();
                  std::swap(list[0], list[2]);
                  list[0]["M"] = "1";
                  list[2].erase("M");
                  return Envelope("G", "P", list);
                },
                "only the master seats the players"},
        Forgery{"AClaimFromOutsideTheSeats", 1, "intruder", [](const auto&) { return Envelope("G", "M", Json::object()); },
                "master change from a user without a seat"},
        // The master this match started with holds term 0: a claim must open a later one.
        Forgery{"AClaimOfThePassingTerm", 1, "player2", [](const auto&) { return Envelope("G", "M", Json::object()); },
                "its term 0 does not beat the master's term 0"},
        Forgery{"AClaimWithAFaultyTerm", 1, "player2", [](const auto&) { return Envelope("G", "M", Json{{"m", "-1"}}); },
                "Dropped a master change from player2: \"m\""},
        Forgery{"AnotherPlayersSeatFromAPassedTerm", 1, "player2",
                [](const auto& c) {
                  // The same turn as in AnotherPlayersSeat with a term added, and it is refused
                  // for the term instead of the seat.
                  Json turn = TurnOfSeatZero(c, {"-2"});
                  turn["m"] = "0";
                  return Envelope("G", "E", turn);
                },
                "its term of mastership has passed"},
        Forgery{"ASnapshotFromAPlayer", 1, "player2",
                [](const auto& c) { return Envelope("R", "F", TurnOfSeatZero(c, {"-2"})); }, "it is not from the master"},
        Forgery{"ASnapshotThatLosesACard", 1, "player0",
                [](const auto& c) {
                  // The receiver's own full state, sent by the real master, less the first entry
                  // of "D": the sender is right, and the cards no longer add up.
                  Json snapshot = c.GetFullGameData();
                  snapshot["D"].erase(0);
                  return Envelope("R", "F", snapshot);
                },
                "Dropped a snapshot from player0: cards are missing"},
        Forgery{"AnUnaskedAnswer", 1, "player0",
                [](const auto& c) { return Envelope("R", "E", TurnOfSeatZero(c, {"-2"})); }, "that turn was not asked for"},
        Forgery{"ARequestFromOutsideTheSeats", 0, "stranger",
                [](const auto&) { return Envelope("Q", "E", Json{{"c", "2"}}); }, "the sender holds no seat"}),
    [](const ::testing::TestParamInfo<Forgery>& param) { return param.param.name; });

}  // namespace
}  // namespace quorrel
