// Whole matches over a private Prosody with the project's configuration: the lockstep agrees, and
// a device whose app is closed mid-match comes back through the master's snapshot.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include <sys/socket.h>

#include "multiplayer/sync/ChatRoomConnection.h"
#include "multiplayer/sync/InProcessMatch.h"
#include "multiplayer/sync/MultiplayerDataController.h"
#include "platform/chat/SelfHostedTokenSource.h"
#include "platform/chat/xmpp/XmppChatClient.h"
#include "platform/testing/LocalChatServer.h"
#include "table/match/GameController.h"

namespace quorrel {
namespace {

// Each test gets a fresh fixture, and with it its own server and token source. SetUp must succeed
// before Over is called, because Over copies the server's address and the token pointer into the
// match options.
class OnlineMatchOverServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skipping in SetUp also keeps the test body from running, so a machine without prosody
    // reports skipped tests, not failures.
    if (!platform::chat::LocalChatServer::Installed()) GTEST_SKIP() << "prosody is not installed";
    const auto started = server.Start();
    ASSERT_TRUE(started.ok()) << started.error().message;
    // The key is read from the started server's own key file, so the tokens made here match what
    // that server checks.
    tokens = std::make_shared<platform::chat::SelfHostedTokenSource>(
        platform::chat::LoadTokenKey(server.KeyFile()).value());
  }
  // The options are taken by value, so the caller's set stays without a server and can be used
  // again for an in-process match.
  InProcessMatchOptions Over(InProcessMatchOptions options) {
    options.server = server.Address();
    options.tokens = tokens;
    options.matchId = "t1";
    return options;
  }

  platform::chat::LocalChatServer server;
  std::shared_ptr<platform::chat::SelfHostedTokenSource> tokens;
};

TEST_F(OnlineMatchOverServerTest, ASeededMatchEndsAsInProcessWithEveryDeviceAgreeing) {
  const InProcessMatchOptions options{.humans = {0, 1, 2, 3}, .wild = true, .seed = 23};
  // An ASSERT inside this lambda leaves only the lambda. After a failed connect the test goes on
  // with an empty or short move list, which the checks at the end must catch.
  const auto play = [](InProcessMatch& match, std::vector<std::string>& moves) {
    match.onMasterMove = [&](int turn, int seat, const std::string& code) {
      moves.push_back(std::to_string(turn) + " " + std::to_string(seat) + " " + code);
    };
    ASSERT_TRUE(match.Connect());
    ASSERT_TRUE(match.StartMatch());
    EXPECT_EQ(match.PlayToEnd(300, 6000), InProcessMatch::Outcome::Decided);
    EXPECT_EQ(match.Differences(), "");
  };
  std::vector<std::string> overServer, inProcess;
  {
    // The block ends this match, and its connections with it, before the in-process one is built.
    InProcessMatch match(Over(options));
    play(match, overServer);
  }
  {
    InProcessMatch match(options);
    play(match, inProcess);
  }
  // Two matches that both failed to start would give equal empty lists, so the comparison below
  // needs this check.
  EXPECT_FALSE(overServer.empty());
  EXPECT_EQ(overServer, inProcess);
}

TEST_F(OnlineMatchOverServerTest, ADeviceWhoseConnectionBreaksReconnectsRejoinsAndAgreesAtTheEnd) {
  InProcessMatch match(Over({.humans = {0, 1, 2, 3}, .seed = 41}));
  ASSERT_TRUE(match.Connect());
  ASSERT_TRUE(match.StartMatch());
  // The member is looked up on every call, so no controller pointer is kept between calls.
  const auto turn = [&](int k) { return match.MemberAt(k)->controller->turnCounter; };
  ASSERT_TRUE(match.RunUntil([&] { return turn(0) >= 5; }, 120));
  ChatRoomConnection& cut = *match.MemberAt(2)->connection;
  // The socket is reached through the XMPP client type, hence the cast from what Client returns.
  auto* client = dynamic_cast<platform::chat::XmppChatClient*>(cut.Client());
  ASSERT_NE(client, nullptr);
  // The shutdown below ends both directions but leaves the descriptor open, so the client still
  // owns it and has to notice the break itself.
  ASSERT_GE(client->Socket(), 0);
  ::shutdown(client->Socket(), SHUT_RDWR);
  // The loss must be seen first. Otherwise the next wait could be satisfied at once by the old
  // connection.
  ASSERT_TRUE(match.RunUntil([&] { return !cut.IsConnected(); }, 10));
  ASSERT_TRUE(match.RunUntil([&] { return cut.IsConnected() && cut.PlayersInRoom().size() == 4; }, 600));
  // What it missed while away it gets from the master (the missing turns, or the snapshot).
  ASSERT_TRUE(match.RunUntil([&] { return turn(2) >= turn(0) && turn(2) > 0; }, 60));
  EXPECT_EQ(match.PlayToEnd(200, 3000), InProcessMatch::Outcome::Decided);
  EXPECT_EQ(match.Differences(), "");
}

TEST_F(OnlineMatchOverServerTest, ADeviceThatWasClosedMidMatchRejoinsAndAgreesAtTheEnd) {
  InProcessMatch match(Over({.humans = {0, 1, 2, 3}, .seed = 41}));
  ASSERT_TRUE(match.Connect());
  ASSERT_TRUE(match.StartMatch());
  const auto turn = [&](int k) { return match.MemberAt(k)->controller->turnCounter; };
  ASSERT_TRUE(match.RunUntil([&] { return turn(0) >= 5; }, 120));
  match.Kill(2);
  // The condition is never true, so this simply lets the other devices run on for the whole limit
  // of 3 while device 2 is gone.
  match.RunUntil([] { return false; }, 3);
  ASSERT_TRUE(match.Restart(2));
  // Two counters at 0 would satisfy the first comparison, so the second one demands a turn that
  // has really begun.
  ASSERT_TRUE(match.RunUntil([&] { return turn(2) >= turn(0) && turn(2) > 0; }, 60));
  // Agreement at the end could also come from replayed turns; the log line shows that the snapshot
  // was used.
  EXPECT_TRUE(match.MemberAt(2)->device->GetLog().Contains("Match restored from the master's snapshot"));
  EXPECT_EQ(match.PlayToEnd(200, 3000), InProcessMatch::Outcome::Decided);
  EXPECT_EQ(match.Differences(), "");
}

// The master falls silent on its own turn: the next human claims a new term through the server,
// and the old master, back, reads the claim and follows.
TEST_F(OnlineMatchOverServerTest, AClaimOpensANewTermThatTheReturningMasterFollows) {
  InProcessMatch match(Over({.humans = {0, 1, 2}, .seed = 41}));
  ASSERT_TRUE(match.Connect());
  ASSERT_TRUE(match.StartMatch());
  InProcessMatch::Member& master = match.Master();
  ASSERT_TRUE(match.RunUntil([&] { return master.controller->turnCounter >= 3; }, 120));
  // Without autoplay the master leaves its turn standing, which gives the wait below a lasting
  // state to find.
  master.autoplay = false;
  // The table is read inside On(0), so that Instance is asked in device 0's context. PlayerIndex 0
  // is the device's own seat, as every device numbers itself 0.
  const auto masterOnTurn = [&] {
    bool onTurn = false;
    match.On(0, [&] {
      const GameController* table = GameController::Instance();
      onTurn = table && table->HasActivePlayer() && table->PlayerIndex == 0 && table->phase == TurnPhase::AwaitingDraw;
    });
    return onTurn;
  };
  ASSERT_TRUE(match.RunUntil(masterOnTurn, 120));
  match.Freeze(0);
  InProcessMatch::Member& claimant = *match.MemberAt(1);
  ASSERT_TRUE(match.RunUntil([&] { return claimant.connection->IsMaster(); }, 60));
  EXPECT_EQ(claimant.controller->MasterTermHeld(), 1);
  // Autoplay is back on before the thaw, so the old master can play its later turns and the match
  // can reach its end.
  master.autoplay = true;
  match.Thaw(0);
  const auto everybodyFollows = [&] {
    const auto members = match.Members();
    return std::all_of(members.begin(), members.end(),
                       [&](const InProcessMatch::Member* m) { return m->connection->MasterUserId == claimant.userId; });
  };
  ASSERT_TRUE(match.RunUntil(everybodyFollows, 30));
  // Following the claimant's user id is not enough: each device, the old master included, must
  // also hold the new term's number.
  for (const InProcessMatch::Member* m : match.Members()) EXPECT_EQ(m->controller->MasterTermHeld(), 1) << m->serverIndex;
  EXPECT_EQ(match.PlayToEnd(200, 3000), InProcessMatch::Outcome::Decided);
  EXPECT_EQ(match.Differences(), "");
}

}  // namespace
}  // namespace quorrel
