// The 2v2 lobby from the main menu on four headless phones: a host invites a partner, whose
// invited lobby turns into a search that follows the host; two solo players team up on their own;
// the two teams meet in one match.
#include <gtest/gtest.h>

#include "multiplayer/lobby/LobbyTestPhones.h"
#include "multiplayer/lobby/MultiplayerInvitedUI.h"
#include "multiplayer/lobby/MultiplayerJoiningUI.h"
#include "multiplayer/lobby/MultiplayerTeamUI.h"
#include "multiplayer/sync/SeatList.h"
#include "table/match/MatchSettings.h"

namespace quorrel {
namespace {

using testing::LobbyPhone;

class TeamLobbyTest : public testing::LobbyPhones {
 protected:
  // Walks the menu by taps as a player would. A failed assertion in here returns only from this
  // helper, so the calling test still goes on.
  void OpenTeamLobby(LobbyPhone& phone) {
    TapAndRun(phone, "MultiPlayer", 0.3);
    TapAndRun(phone, "Team", 0.2);
    TapAndRun(phone, "Play", 0.4);
    ASSERT_NE(Find<MultiplayerTeamUI>(phone), nullptr) << phone.userId;
  }
};

// Covers both ways into a team search: host and pal enter as a ready pair, while cid and dan each
// start alone and have to be paired first.
TEST_F(TeamLobbyTest, AnInvitedPartnerAndTwoSoloPlayersMeetInOneTeamMatch) {
  LobbyPhone& host = Add("host");
  LobbyPhone& pal = Add("pal");
  LobbyPhone& cid = Add("cid");
  LobbyPhone& dan = Add("dan");

  OpenTeamLobby(host);
  std::string pick = "pal";
  OfferFriends(Find<MultiplayerTeamUI>(host)->Slots(), &pick);
  TapAndRun(host, "Slot0", 1);
  ASSERT_TRUE(RunUntil([&] { return Find<MultiplayerInvitedUI>(pal) != nullptr; }, 3));
  Run(0.5);
  EXPECT_EQ(TextOf(pal, "Ready/Label"), MultiplayerInvitedUI::kReady) << "a 2v2 partner may get ready at once";
  EXPECT_EQ(TextOf(host, "Start/Label"), "PLAYERS NOT READY");
  TapAndRun(pal, "Ready", 0.5);
  // The partner's readiness has to travel to the other phone, so the host's label is polled
  // instead of being read once.
  ASSERT_TRUE(RunUntil([&] { return TextOf(host, "Start/Label") == "START"; }, 2));

  TapAndRun(host, "Start", 0.5);
  ASSERT_TRUE(RunUntil([&] { return Find<MultiplayerJoiningUI>(pal) != nullptr; }, 2)) << "the partner follows the host's search";
  for (LobbyPhone* solo : {&cid, &dan}) {
    OpenTeamLobby(*solo);
    TapAndRun(*solo, "Start", 0.5);  // nobody invited: search for a partner first
  }
  const std::vector<LobbyPhone*> four{&host, &pal, &cid, &dan};
  // The long limit leaves room for two stages: cid and dan must find each other before their team
  // can meet the host's. Exactly one table load per phone also catches a match that is loaded
  // twice.
  ASSERT_TRUE(RunUntil([&] { return All(four, [](LobbyPhone& p) { return p.tableLoads == 1; }); }, 60));
  for (LobbyPhone* phone : four) {
    SCOPED_TRACE(phone->userId);
    // The settings come from a static accessor, so each phone's device is made current before they
    // are read.
    engine::DeviceScope scope(phone->device());
    EXPECT_TRUE(MatchSettings::Current().Is2v2);
    EXPECT_TRUE(phone->data->IsMultiplayer);
    // Comparing every phone with the host's room shows that all four share one match, not just
    // that each found some match.
    EXPECT_EQ(phone->connection->RoomName, host.connection->RoomName);
    ASSERT_EQ(phone->data->SeatCount(), kSeatCount);
    std::string partner;
    for (const OnlinePlayerData& seat : phone->data->OnlinePlayers) {
      // Local indices are counted from each phone's own player, so index 2 is the seat opposite:
      // on pal's phone it must hold host, on cid's it must hold dan.
      if (seat.localIndex == 2) partner = seat.userId;
    }
    const std::map<std::string, std::string> partners{{"host", "pal"}, {"pal", "host"}, {"cid", "dan"}, {"dan", "cid"}};
    EXPECT_EQ(partner, partners.at(phone->userId)) << "partners sit opposite";
  }
}

// Runs the same scenario for both ways a host can leave and expects the same message on the
// partner's phone.
TEST_F(TeamLobbyTest, AHostWhoClosesTheLobbyOrGoesOfflineReleasesThePartner) {
  for (const bool offline : {false, true}) {
    SCOPED_TRACE(offline ? "the host's app went away" : "the host closed the lobby");
    // Drops the phones of the first pass, so that the second starts from new ones under the same
    // user ids.
    phones_.clear();
    LobbyPhone& host = Add("host");
    LobbyPhone& pal = Add("pal");
    OpenTeamLobby(host);
    std::string pick = "pal";
    OfferFriends(Find<MultiplayerTeamUI>(host)->Slots(), &pick);
    TapAndRun(host, "Slot0", 1);
    ASSERT_TRUE(RunUntil([&] { return Find<MultiplayerInvitedUI>(pal) != nullptr; }, 3));
    Run(0.5);
    if (offline) {
      engine::DeviceScope scope(host.device());
      // The connection is cut without pressing Close, so the lobby's own closing command is not
      // sent and the partner has to learn of it another way.
      host.connection->DisconnectImmediately();
    } else {
      TapAndRun(host, "Close", 0);
    }
    ASSERT_TRUE(RunUntil([&] { return TextOf(pal, "Message") == "Host has closed the game."; }, 3));
    Run(0.5);  // the popup slides in
    TapAndRun(pal, "Yes", 1);
    EXPECT_EQ(Find<MultiplayerInvitedUI>(pal), nullptr);
  }
}

TEST_F(TeamLobbyTest, ASecondHostsConfirmationRefusesTheFirstAndOpensItsOwnLobby) {
  LobbyPhone& first = Add("first");
  LobbyPhone& second = Add("second");
  LobbyPhone& pal = Add("pal");
  std::string pick = "pal";
  // Both lobbies are open before either host invites, so the second invitation reaches pal while
  // the first lobby is still showing.
  for (LobbyPhone* host : {&first, &second}) {
    OpenTeamLobby(*host);
    OfferFriends(Find<MultiplayerTeamUI>(*host)->Slots(), &pick);
  }
  TapAndRun(first, "Slot0", 1);
  ASSERT_TRUE(RunUntil([&] { return Find<MultiplayerInvitedUI>(pal) != nullptr; }, 3));
  Run(0.5);
  TapAndRun(second, "Slot0", 1);
  ASSERT_TRUE(RunUntil([&] {
    const MultiplayerInvitedUI* lobby = Find<MultiplayerInvitedUI>(pal);
    // The inviter is checked as well, because the first host's lobby is already open and a test
    // for any lobby would pass at once.
    return lobby && lobby->InviterUserId() == "second";
  }, 3));
  // Gives the refusal time to reach the first host before its slot is checked.
  Run(1);
  EXPECT_TRUE(Find<MultiplayerTeamUI>(first)->Slots().ProfileAt(0).IsFree()) << "the first host was refused";
  EXPECT_TRUE(Find<MultiplayerTeamUI>(second)->Slots().ProfileAt(0).IsPlaced());
}

}  // namespace
}  // namespace quorrel
