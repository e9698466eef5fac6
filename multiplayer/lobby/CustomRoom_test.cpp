// A host's custom room from the main menu on headless phones: the room card, friends invited into
// slots who see the invited lobby and press Ready, a bot in the last slot, and the match the three
// load together. Over the in-process chat service and over a private chat server.
#include <gtest/gtest.h>

#include "economy/inventory/InventoryHandler.h"
#include "multiplayer/lobby/LobbyTestPhones.h"
#include "multiplayer/lobby/MultiplayerCustomRoomUI.h"
#include "multiplayer/lobby/MultiplayerInvitedUI.h"
#include "multiplayer/sync/SeatList.h"

namespace quorrel {
namespace {

using testing::LobbyPhone;

// The full room flow is kept in one method so that the in-process service and the private server
// run the same steps; only the length of the waits differs.
class CustomRoomTest : public testing::LobbyPhones {
 protected:
  // Reads the count with the phone's own device current. Without an inventory it gives -1, which
  // fails the check for at least one card.
  static std::int32_t RoomCards(LobbyPhone& phone) {
    engine::DeviceScope scope(phone.device());
    const InventoryHandler* inventory = InventoryHandler::Instance();
    return inventory ? inventory->GetItemCount(InventoryHandler::C_Room) : -1;
  }

  // The host makes a room from the menu, seats amy beside, ben opposite and a bot, and everybody
  // presses Ready; then the host starts.
  void PlayCustomRoom(double network) {
    // Each Add starts the game and waits for the connection, so all three are online before the
    // host opens the room.
    LobbyPhone& host = Add("host");
    LobbyPhone& amy = Add("amy");
    LobbyPhone& ben = Add("ben");
    const std::int32_t cardsBefore = RoomCards(host);
    ASSERT_GT(cardsBefore, 0);

    TapAndRun(host, "CreateRoom");
    EXPECT_EQ(TextOf(host, "Count"), "x " + std::to_string(cardsBefore));
    TapAndRun(host, "Use");
    TapAndRun(host, "Play");
    MultiplayerCustomRoomUI* room = Find<MultiplayerCustomRoomUI>(host);
    ASSERT_NE(room, nullptr);
    // The host has to be master of its room before anybody is invited into it.
    ASSERT_TRUE(RunUntil([&] { return host.connection->IsMaster(); }, network)) << "the host's new room";
    std::string pick;
    // The slots keep a pointer to pick and read it at each tap, so it is set before the tap and
    // has to outlive the taps.
    OfferFriends(room->Slots(), &pick);

    // Slot numbers are not seat numbers: amy goes through Slot1 to entry 1 of the players, ben
    // through Slot0 to entry 2.
    pick = "amy";
    TapAndRun(host, "Slot1");
    pick = "ben";
    TapAndRun(host, "Slot0");
    // An open lobby is not enough; the phone's match data must also hold all seats, as the checks
    // further down rely on both.
    const auto inLobby = [](LobbyPhone& phone) {
      engine::DeviceScope scope(phone.device());
      const MultiplayerInvitedUI* lobby = MultiplayerInvitedUI::Instance();
      return lobby && phone.data->SeatCount() == kSeatCount;
    };
    ASSERT_TRUE(RunUntil([&] { return inLobby(amy) && inLobby(ben); }, network)) << "the invited lobbies with the seats";
    EXPECT_EQ(TextOf(amy, "Status"), MultiplayerInvitedUI::kPressReady);
    EXPECT_EQ(TextOf(host, "Start/Label"), MultiplayerCustomRoomUI::kNotReady);

    TapAndRun(host, "AddBots");
    EXPECT_EQ(TextOf(host, "Start/Label"), MultiplayerCustomRoomUI::kNotReady) << "the friends are not ready yet";
    TapAndRun(amy, "Ready");
    EXPECT_EQ(TextOf(amy, "Status"), MultiplayerInvitedUI::kWaitingForStart);
    EXPECT_EQ(TextOf(amy, "Ready/Label"), MultiplayerInvitedUI::kNotReady);
    TapAndRun(amy, "Ready");  // changed her mind
    EXPECT_EQ(TextOf(amy, "Status"), MultiplayerInvitedUI::kPressReady);
    EXPECT_EQ(TextOf(amy, "Ready/Label"), MultiplayerInvitedUI::kReady);
    // Her own screen changes at once, but the host learns of it over the chat. Without this wait
    // the check for the Start label below could be met by her first Ready, which she has taken
    // back.
    ASSERT_TRUE(RunUntil([&] { return !room->Slots().ProfileAt(1).isReady; }, network)) << "her \"0\" reached the host";
    TapAndRun(amy, "Ready");
    TapAndRun(ben, "Ready");
    ASSERT_TRUE(RunUntil([&] { return TextOf(host, "Start/Label") == MultiplayerCustomRoomUI::kStart; }, network));

    // Zero seconds runs no frame, so the second press below comes before the game has taken a
    // step.
    TapAndRun(host, "Start", 0);
    (void)Tap(host, "Start");  // a second press starts nothing more
    // Five seconds more than the other waits, to cover the start and the load of the table: 10 in
    // process, 25 over a server.
    ASSERT_TRUE(RunUntil([&] { return All({&host, &amy, &ben}, [](LobbyPhone& p) { return p.tableLoads > 0; }); }, network + 5));
    for (LobbyPhone* phone : {&host, &amy, &ben}) {
      SCOPED_TRACE(phone->userId);
      // Exactly one load also shows that the second press on Start did nothing.
      EXPECT_EQ(phone->tableLoads, 1);
      EXPECT_TRUE(phone->data->IsMultiplayer);
      EXPECT_EQ(phone->connection->RoomName, host.connection->RoomName) << "everybody plays in the host's room";
      ASSERT_EQ(phone->data->SeatCount(), kSeatCount);
      EXPECT_EQ(phone->data->OnlinePlayers[1].userId, "amy");
      EXPECT_EQ(phone->data->OnlinePlayers[2].userId, "ben") << "the partner slot sits opposite the host";
      EXPECT_TRUE(phone->data->OnlinePlayers[3].isBot);
    }
    Run(2);
    EXPECT_EQ(RoomCards(host), cardsBefore - 1) << "one room card for the room";
    // The tables show every seat's profile at the seat it has on that phone.
    EXPECT_EQ(TextOf(host, "TablePanel/Seat1/Avatar/Name"), "amy");
    EXPECT_EQ(TextOf(host, "TablePanel/Seat2/Avatar/Name"), "ben");
    // Each phone puts its own player at Seat0, so the host and ben, who are opposite, each see the
    // other at Seat2.
    EXPECT_EQ(TextOf(ben, "TablePanel/Seat2/Avatar/Name"), "host");
    EXPECT_EQ(TextOf(amy, "TablePanel/Seat0/Avatar/Name"), "amy");
    EXPECT_NE(TextOf(amy, "TablePanel/Seat0/Avatar/Level").find("Lv. "), std::string::npos);
  }
};

// The in-process service runs on the virtual clock, so five seconds cost no real waiting.
TEST_F(CustomRoomTest, FriendsInvitedIntoSlotsPlayTheHostsMatchForOneRoomCard) { PlayCustomRoom(5); }

TEST_F(CustomRoomTest, OverARealChatServerFriendsInvitedIntoSlotsPlayTheHostsMatch) {
  // A machine without the server program skips the test and does not fail it.
  if (!platform::chat::LocalChatServer::Installed()) GTEST_SKIP() << "prosody is not installed";
  platform::chat::LocalChatServer server;
  const auto started = server.Start();
  ASSERT_TRUE(started.ok()) << started.error().message;
  // Has to come before the phones are added, as each picks its kind of chat client while
  // connecting in Add.
  UseRealServer(server);
  PlayCustomRoom(20);
}

// Eve never invited amy, so she is not among the hosts amy's phone accepted, and the confirmation
// is dropped before a lobby is scheduled.
TEST_F(CustomRoomTest, AConfirmationFromSomebodyNeverAcceptedOpensNoLobby) {
  LobbyPhone& amy = Add("amy");
  LobbyPhone& eve = Add("eve");
  {
    engine::DeviceScope scope(eve.device());
    eve.connection->SendInviteResponseConfirmation("amy");
  }
  Run(1);
  EXPECT_EQ(Find<MultiplayerInvitedUI>(amy), nullptr);
}

// With no friend in the room the start leads to an offline match, yet the card is still used up.
TEST_F(CustomRoomTest, AHostAloneAtStartPlaysOfflineAgainstBots) {
  LobbyPhone& host = Add("host");
  const std::int32_t cardsBefore = RoomCards(host);
  TapAndRun(host, "CreateRoom");
  TapAndRun(host, "Use");
  TapAndRun(host, "Play", 1);
  TapAndRun(host, "AddBots");
  TapAndRun(host, "Start");
  ASSERT_TRUE(RunUntil([&] { return host.tableLoads > 0; }, 3));
  EXPECT_FALSE(host.data->IsMultiplayer);
  EXPECT_EQ(RoomCards(host), cardsBefore - 1);
}

TEST_F(CustomRoomTest, AnEventsRoomHasBotOpponentsFromTheStartAndUsesNoRoomCard) {
  LobbyPhone& host = Add("host");
  const std::int32_t cardsBefore = RoomCards(host);
  {
    engine::DeviceScope scope(host.device());
    MultiplayerCustomRoomUI* room = MultiplayerCustomRoomUI::ShowUI();
    ASSERT_NE(room, nullptr);
    // The screen is opened directly and not through the menu's opener, so the test supplies what a
    // confirmed start does: load the table.
    room->SetConfirmCallBack([] { engine::CurrentDevice().Scenes().LoadScene(kTableScene); });
    room->AddPermanentBotOpponents();
    room->DontConsumeRoomCard();
  }
  Run(1);
  MultiplayerCustomRoomUI* room = Find<MultiplayerCustomRoomUI>(host);
  // Slots 1 and 2 are the two opponents; slot 0, where ben sat opposite the host above, stays free
  // until AddBots.
  EXPECT_TRUE(room->Slots().ProfileAt(1).IsBot() && room->Slots().ProfileAt(2).IsBot());
  // RemoveBots must leave the permanent bots alone.
  TapAndRun(host, "RemoveBots");
  EXPECT_TRUE(room->Slots().ProfileAt(1).IsBot()) << "the opponents stay";
  TapAndRun(host, "AddBots");
  TapAndRun(host, "Start");
  ASSERT_TRUE(RunUntil([&] { return host.tableLoads > 0; }, 3));
  EXPECT_EQ(RoomCards(host), cardsBefore);
}

}  // namespace
}  // namespace quorrel
