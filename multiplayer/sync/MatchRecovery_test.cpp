// Recovery and takeover on several devices: a lost turn asked for again, a silent device's seat
// played by the master, mastership claimed when the master falls silent, a returning device
// rebuilt from the master's snapshot.
#include <gtest/gtest.h>

#include <string>

#include "multiplayer/sync/ChatRoomConnection.h"
#include "multiplayer/sync/InProcessMatch.h"
#include "multiplayer/sync/TurnMessage.h"
#include "table/match/MatchSettings.h"
#include "multiplayer/sync/MultiplayerDataController.h"
#include "table/match/GameController.h"
#include "table/players/Player.h"
#include "table/timer/TimerHandler.h"

namespace quorrel {
namespace {

using Member = InProcessMatch::Member;

class MatchRecoveryTest : public ::testing::Test {
 protected:
  void Begin() {
    ASSERT_TRUE(match.Connect());
    ASSERT_TRUE(match.StartMatch());
  }

  // The seat on turn on that device, as a server index; -1 before the first turn.
  int SeatOnTurn(int serverIndex) {
    int seat = -1;
    match.On(serverIndex, [&] {
      const GameController* table = GameController::Instance();
      if (table && table->HasActivePlayer()) seat = MemberAt(serverIndex).controller->GetServerIndex(table->PlayerIndex);
    });
    return seat;
  }
  bool TimerRanOut(int serverIndex) {
    bool expired = false;
    match.On(serverIndex, [&] {
      const auto* timer = TimerHandler::Instance();
      expired = timer && timer->hasExpired;
    });
    return expired;
  }
  Member& MemberAt(int serverIndex) { return *match.MemberAt(serverIndex); }
  int Turn(int serverIndex) { return MemberAt(serverIndex).controller->turnCounter; }
  bool Logged(int serverIndex, const std::string& fragment) {
    return MemberAt(serverIndex).device->GetLog().Contains(fragment);
  }
  // Runs until the seat of this server index is on turn (turn 3 or later) on every device.
  void RunUntilTurnOf(int seat) {
    ASSERT_TRUE(match.RunUntil(
        [&] {
          for (Member* m : match.Members()) {
            if (!m->frozen && (SeatOnTurn(m->serverIndex) != seat || Turn(m->serverIndex) < 3)) return false;
          }
          return true;
        },
        300));
  }
  void ExpectTheMatchEndsInAgreement() {
    EXPECT_EQ(match.PlayToEnd(200, 3000), InProcessMatch::Outcome::Decided);
    EXPECT_EQ(match.Differences(), "");
  }

  InProcessMatch match{{.humans = {0, 1, 2, 3}, .seed = 41}};
};

TEST_F(MatchRecoveryTest, AMissingTurnIsAskedForAndRecovered) {
  // Every message of turn 3 is lost on its way to device 2.
  match.Service().SetDeliveryFilter([](const platform::chat::Delivery& d) {
    const auto& m = d.message;
    const bool turnThree = m.value("W", "") == "E" && m.value("T", "") == "G" && m.contains("D") &&
                           m["D"].is_object() && m["D"].value("c", "") == "3";
    return turnThree && d.receiver == "player2" ? platform::chat::DeliveryFate::Drop : platform::chat::DeliveryFate::Deliver;
  });
  Begin();
  ExpectTheMatchEndsInAgreement();
  EXPECT_TRUE(Logged(2, "Data not found for turn: 3. Ask for data from master."));
}

TEST_F(MatchRecoveryTest, ASilentDevicesSeatIsPlayedByTheMasterSevenSecondsAfterItsTimeRanOut) {
  Begin();
  MemberAt(1).autoplay = false;
  RunUntilTurnOf(1);
  const int turn = Turn(0);
  match.Freeze(1);
  ASSERT_TRUE(match.RunUntil([&] { return TimerRanOut(0); }, 20));
  const double ranOut = match.Now();
  // The master's first action for the seat goes out at the first frame 7 s on.
  ASSERT_TRUE(match.RunUntil([&] { return MemberAt(0).controller->gameData.contains(turn); }, 30));
  const double tookOver = match.Now() - ranOut;
  EXPECT_GT(tookOver, 7.0);
  EXPECT_LT(tookOver, 7.1);
  ASSERT_TRUE(match.RunUntil([&] { return Turn(0) > turn; }, 5));
  MemberAt(1).autoplay = true;
  match.Thaw(1);
  ExpectTheMatchEndsInAgreement();
}

TEST_F(MatchRecoveryTest, ADeviceThatMissedTheMastersTakeoverCatchesUpInsteadOfClaiming) {
  // Device 3 comes right after seat 2 and would be the first to claim; it hears nothing of the
  // master's takeover of seat 2's turn.
  int missedTurn = -1;
  match.Service().SetDeliveryFilter([&](const platform::chat::Delivery& d) {
    const auto& m = d.message;
    const bool turnMessage = m.value("W", "") == "E" && m.value("T", "") == "G" && m.contains("D") && m["D"].is_object();
    const bool missed = turnMessage && m["D"].value("c", "") == std::to_string(missedTurn);
    return missed && d.receiver == "player3" ? platform::chat::DeliveryFate::Drop : platform::chat::DeliveryFate::Deliver;
  });
  Begin();
  MemberAt(2).autoplay = false;
  RunUntilTurnOf(2);
  missedTurn = Turn(0);
  match.Freeze(2);
  bool claimed = false;
  ASSERT_TRUE(match.RunUntil(
      [&] {
        for (Member* m : match.Members()) claimed = claimed || (m->serverIndex != 0 && m->connection->IsMaster());
        return Turn(3) > missedTurn;
      },
      90));
  EXPECT_FALSE(claimed);
  for (Member* m : match.Members()) {
    if (!m->frozen) {
      EXPECT_EQ(m->connection->MasterUserId, "player0") << m->serverIndex;
    }
  }
  EXPECT_TRUE(Logged(3, "Match restored from the master's snapshot"));
  MemberAt(2).autoplay = true;
  match.Thaw(2);
  ExpectTheMatchEndsInAgreement();
}

// With the master silent on its own turn, the first human after it claims at 12 s; when that
// one is silent too, the next claims 5 s later.
struct ClaimCase {
  std::vector<int> silent;
  int claimant;
  double after;
};

class MastershipClaimTest : public MatchRecoveryTest, public ::testing::WithParamInterface<ClaimCase> {};

TEST_P(MastershipClaimTest, TheNextHumanClaimsMastershipAfterTheStalledTurn) {
  const ClaimCase& c = GetParam();
  Begin();
  MemberAt(0).autoplay = false;
  RunUntilTurnOf(0);
  for (int k : c.silent) match.Freeze(k);
  Member& claimant = MemberAt(c.claimant);
  ASSERT_TRUE(match.RunUntil([&] { return TimerRanOut(c.claimant); }, 20));
  const double ranOut = match.Now();
  ASSERT_TRUE(match.RunUntil([&] { return claimant.connection->IsMaster(); }, 40));
  const double claimedAfter = match.Now() - ranOut;
  EXPECT_GT(claimedAfter, c.after);
  EXPECT_LT(claimedAfter, c.after + 0.2);
  // Every device that runs follows the claimant, which plays the stalled seat at once.
  for (Member* m : match.Members()) {
    if (!m->frozen) {
      EXPECT_EQ(m->connection->MasterUserId, claimant.userId) << m->serverIndex;
    }
  }
  const int turn = Turn(c.claimant);
  ASSERT_TRUE(match.RunUntil([&] { return Turn(c.claimant) > turn; }, 5));
  MemberAt(0).autoplay = true;
  for (int k : c.silent) match.Thaw(k);
  ExpectTheMatchEndsInAgreement();
}

INSTANTIATE_TEST_SUITE_P(Claims, MastershipClaimTest,
                         ::testing::Values(ClaimCase{{0}, 1, 12.0}, ClaimCase{{0, 1}, 2, 17.0}, ClaimCase{{0, 1, 2}, 3, 22.0}));

// A claim lost on its way to a master that is alive (its messages to the claimant were lost, so
// the claimant took it for silent). The claim's term is on the claimant's first message as master:
// the old master steps down when it reads it, and follows; what it sent as master meanwhile is
// dropped as stale on the claimant.
TEST(LostClaimTest, TheMasterThatMissedAClaimStepsDownAtTheClaimantsFirstMessage) {
  InProcessMatch match({.humans = {0, 2}, .seed = 41});
  bool cut = false;
  match.Service().SetDeliveryFilter([&](const platform::chat::Delivery& d) {
    const bool claim = d.message.value("T", "") == "G" && d.message.value("W", "") == "M";
    const bool lost = (claim && d.sender == "player2" && d.receiver == "player0") ||
                      (cut && d.sender == "player0" && d.receiver == "player2");
    return lost ? platform::chat::DeliveryFate::Drop : platform::chat::DeliveryFate::Deliver;
  });
  ASSERT_TRUE(match.Connect());
  ASSERT_TRUE(match.StartMatch());
  InProcessMatch::Member& master = match.Master();
  InProcessMatch::Member& claimant = *match.MemberAt(2);
  ASSERT_TRUE(match.RunUntil([&] { return claimant.controller->turnCounter >= 3; }, 120));
  cut = true;
  ASSERT_TRUE(match.RunUntil([&] { return claimant.connection->IsMaster(); }, 90));
  EXPECT_EQ(claimant.controller->MasterTermHeld(), 1);
  ASSERT_TRUE(master.connection->IsMaster()) << "the claim was to be lost";
  cut = false;
  ASSERT_TRUE(match.RunUntil([&] { return !master.connection->IsMaster(); }, 30));
  EXPECT_TRUE(master.device->GetLog().Contains("Following player2 as the master"));
  EXPECT_EQ(master.controller->MasterTermHeld(), 1);
  // One master from here on, whatever the old one had sent or still sends.
  const auto oneMaster = [&] {
    return claimant.connection->IsMaster() && !master.connection->IsMaster() &&
           master.connection->MasterUserId == claimant.userId;
  };
  bool split = false;
  match.RunUntil([&] { split = split || !oneMaster(); return false; }, 60);
  EXPECT_FALSE(split);
  EXPECT_EQ(match.PlayToEnd(200, 3000), InProcessMatch::Outcome::Decided);
  EXPECT_TRUE(oneMaster());
  EXPECT_EQ(match.Differences(), "");
}

// A master whose term has passed may have played a turn otherwise, and the devices that followed
// it until they learnt of the new term hold its account: the master answers it with its own
// account of the turn, sent again and again so that a lossy link cannot keep it from them.
TEST_F(MatchRecoveryTest, AnAccountFromAMasterWhoseTermHasPassedIsAnsweredWithTheMastersOwn) {
  Begin();
  ASSERT_TRUE(match.RunUntil([&] { return Turn(0) >= 4; }, 120));
  const int turn = Turn(0) - 1;
  int resent = 0;
  match.Service().SetDeliveryFilter([&](const platform::chat::Delivery& d) {
    const auto& m = d.message;
    const bool ofTheTurn = m.value("W", "") == "E" && m.contains("D") && m["D"].is_object() &&
                           m["D"].value("c", "") == std::to_string(turn);
    if (ofTheTurn && d.sender == "player0" && d.receiver == "player1") ++resent;
    return platform::chat::DeliveryFate::Deliver;
  });
  match.On(0, [&] {
    MultiplayerDataController& controller = *match.Master().controller;
    ASSERT_TRUE(controller.gameData.contains(turn));
    // Another draw than the master's, from a seated player who is neither the master nor the
    // seat's owner and speaks as a master of the term the match began with.
    TurnMessage stale = controller.gameData.at(turn);
    stale.actions = {stale.actions.front() == "-2" ? "-4" : "-2"};
    stale.id = controller.lastMessageId + 1;
    stale.term = 0;
    controller.ReceiveDataFromServer(match.UserIdOf(stale.serverIndex == 1 ? 2 : 1), stale.ToJson());
  });
  match.RunUntil([] { return false; },
                 MultiplayerDataController::kTakeoverRepeats * MultiplayerDataController::kTakeoverRepeatSeconds + 1);
  EXPECT_TRUE(Logged(0, "was played by a master whose term has passed; sent again."));
  EXPECT_EQ(resent, MultiplayerDataController::kTakeoverRepeats);
  ExpectTheMatchEndsInAgreement();
}

TEST_F(MatchRecoveryTest, AReturningDeviceIsRebuiltFromTheMastersSnapshot) {
  Begin();
  ASSERT_TRUE(match.RunUntil([&] { return Turn(0) >= 5; }, 120));
  match.Kill(2);
  match.RunUntil([] { return false; }, 3);
  ASSERT_TRUE(match.Restart(2));
  ASSERT_TRUE(match.RunUntil([&] { return Turn(2) >= Turn(0) && Turn(2) > 0; }, 30));
  EXPECT_TRUE(MemberAt(2).controller->IsMultiplayer);
  EXPECT_TRUE(Logged(2, "Match restored from the master's snapshot"));
  ExpectTheMatchEndsInAgreement();
}

TEST_F(MatchRecoveryTest, ADeviceReturningWhileTheMasterPlaysItsSeatLeavesThatTurnToTheMaster) {
  Begin();
  ASSERT_TRUE(match.RunUntil([&] { return Turn(0) >= 3; }, 120));
  match.Kill(2);
  // Away, the seat becomes a bot the master plays; the device comes back during such a turn.
  const auto masterPlaysSeatTwo = [&] {
    bool bot = false;
    match.On(0, [&] {
      const GameController* table = GameController::Instance();
      const auto* data = table && table->HasActivePlayer() ? table->ActivePlayer().onlinePlayerData : nullptr;
      bot = data && data->isBot && !data->isTimedOut;
    });
    return bot && SeatOnTurn(0) == 2;
  };
  ASSERT_TRUE(match.RunUntil(masterPlaysSeatTwo, 200));
  const int turn = Turn(0);
  const double back = match.Now();
  ASSERT_TRUE(match.Restart(2));
  // The master's bot step goes on: the turn moves within the bot's thinking time, not after a
  // stall of the turn time and the takeover wait.
  ASSERT_TRUE(match.RunUntil([&] { return Turn(0) > turn; }, 30));
  EXPECT_LT(match.Now() - back, 8.0);
  ExpectTheMatchEndsInAgreement();
}

}  // namespace
}  // namespace quorrel

namespace quorrel {
namespace {

// A seat's first action may reach the master while the master still deals (the others deal
// faster from its message): the master keeps its dealer, or its own later messages would read
// as deals everywhere.
TEST(DealInProgress, AMessageDuringTheMastersDealLeavesItsDealerAlone) {
  InProcessMatch match({.humans = {0, 1}, .seed = 3});
  ASSERT_TRUE(match.Connect());
  match.Master().autoplay = false;
  ASSERT_TRUE(match.StartMatch());
  const auto dealerChosen = [&] {
    bool chosen = false;
    match.On(0, [&] { chosen = MatchSettings::Current().DealerIndex != -1 && match.Master().controller->turnCounter == -1; });
    return chosen;
  };
  ASSERT_TRUE(match.RunUntil(dealerChosen, 5));
  match.On(0, [&] {
    const int dealer = MatchSettings::Current().DealerIndex;
    MultiplayerDataController& controller = *match.Master().controller;
    const TurnMessage early{.id = controller.lastMessageId + 3, .seed = 1, .dealer = 3, .turn = 1, .serverIndex = 1, .actions = {"-2"}};
    controller.ReceiveDataFromServer(match.UserIdOf(1), early.ToJson());
    EXPECT_EQ(MatchSettings::Current().DealerIndex, dealer);
  });
}

}  // namespace
}  // namespace quorrel
