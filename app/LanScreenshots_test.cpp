// The local-network screens over the menu at the supported sizes: the host-or-join choice, the
// rooms heard with long names, and a host room with a player in each state, also in the other
// shipped languages.
#include <algorithm>

#include "app/testing/ScreenShooter.h"
#include "engine/core/Device.h"
#include "lan/LanConnection.h"
#include "lan/LocalMultiplayerHandler.h"
#include "lan/screens/LocalMultiplayerModeSelection.h"
#include "lan/screens/LocalMultiplayerRoomHost.h"
#include "lan/screens/LocalMultiplayerRoomSearch.h"
#include "multiplayer/LocalPlayer.h"
#include "multiplayer/lobby/MultiplayerInvitedUI.h"
#include "multiplayer/seats/SeatProfileLook.h"
#include "remote_content/localization/LocalizationController.h"
#include "remote_content/localization/ShippedLanguages.h"
#include "shell/menu/MainMenuUI.h"
#include "table/match/MatchSettings.h"

namespace quorrel {
namespace {

using Json = nlohmann::json;

// Holds the steps the shots share. Other players are made up by filling in their data and raising
// the events a real connection would raise, so no second device is needed.
class LanScreenshots : public testing::ScreenShooter {
 protected:
  void OpenMenu() {
    harness.device().Settings().SetInt(MainMenuUI::kFirstTimeLaunchKey, 1);
    // Port 0 lets the system pick a free port, so runs side by side do not collide. The endpoint
    // is set before the game starts, ahead of any connection that would use it.
    LanEndpoint::Current().port = 0;
    LanEndpoint::Current().broadcastTargets = {"127.0.0.1:9"};  // nobody: the shots need no listener
    StartGame(harness.device(), "start");
    ASSERT_TRUE(harness.RunUntil([&] { return harness.Find("SinglePlayer") != nullptr; }, 10));
    harness.Advance(0.5);
  }
  static Json Profile(const std::string& name) { return {{"N", name}, {"A", Json::object()}, {"F", ""}, {"f", "0"}}; }
  // A host room with bob seated and ready, cid invited and dan nearby; cid's name is unreadable,
  // so cid's seat shows the default name.
  LocalMultiplayerRoomHost* OpenHostRoom() {
    // The mode, the rules and the host's own profile are set before the room opens, so that it
    // starts out with them. Each failed step returns null, which the tests assert on.
    MatchSettings::Current().Mode = GameMode::LAN;
    MatchSettings::Current().IsWildCardEnabled = true;
    MatchSettings::Current().Is2v2 = true;
    LocalPlayer::Current().shortProfile = Profile("Host Player");
    LocalMultiplayerRoomHost* room = LocalMultiplayerRoomHost::ShowUI();
    if (!room) return nullptr;
    harness.Advance(0.2);
    // The cast gives null when the current connection is not the local-network one.
    auto* connection = dynamic_cast<LocalMultiplayerHandler*>(MultiplayerHandler::Instance());
    if (!connection) return nullptr;
    auto& events = MultiplayerHandler::Events();
    for (const char* user : {"bob", "cid", "dan"}) {
      // A player's data is filled in before the event is raised, so a listener that looks the
      // player up finds the profile.
      connection->PlayersData[user].userId = user;
      connection->PlayersData[user].profile = Profile(std::string("Player ") + user + " with a long name");
      events.OnUserDetailsEvent.Raise(user, Json::object());
    }
    // A number where the name's text belongs is what makes the name unreadable.
    connection->PlayersData["cid"].profile["N"] = 7;
    // The order matters: bob needs a slot before his acceptance and his ready status can apply to
    // it. Cid is invited last and never answers, which keeps the room from being ready.
    if (!room->InviteIntoFreeSlot("bob")) return nullptr;
    events.OnUserInvitationResponseEvent.Raise("bob", Json{{"A", "A"}});
    events.OnReadyStatusEvent.Raise("bob", Json{{"R", "1"}});
    if (!room->InviteIntoFreeSlot("cid")) return nullptr;
    harness.Advance(0.6);
    return room;
  }
  // The seat names of the three other seats.
  std::vector<std::string> SeatNames(LocalMultiplayerRoomHost& room) {
    std::vector<std::string> names;
    for (int k = 0; k < 3; ++k) {
      engine::GameObject* name = room.gameObject().Find("Panel/Seats/Slot" + std::to_string(k) + "/Name");
      const engine::Text* label = name ? name->GetComponent<engine::Text>() : nullptr;
      names.push_back(label ? label->text : "<none>");
    }
    return names;
  }
};

TEST_P(LanScreenshots, TheHostOrJoinChoice) {
  OpenMenu();
  ASSERT_TRUE(harness.Tap("PlayWithFriends"));
  harness.Advance(0.6);
  Shoot("lan_mode_selection");
  EXPECT_NE(harness.Find("Host"), nullptr);
  EXPECT_NE(harness.Find("Join"), nullptr);
}

TEST_P(LanScreenshots, TheRoomsHeard) {
  OpenMenu();
  LocalMultiplayerRoomSearch* search = LocalMultiplayerRoomSearch::ShowUI();
  ASSERT_NE(search, nullptr);
  harness.Advance(0.2);
  // Both rooms are stamped with the present time, so they count as just heard.
  const double now = harness.device().GetClock().RealTime();
  Json first = Profile("Annabelle Longname-Smith");
  first["I"] = "ann";
  first["T"] = "112";
  Json second = Profile("Bob");
  second["I"] = "bob";
  second["T"] = "002";
  // Hands the search two rooms directly, keyed by address, with each profile as JSON text in the
  // form a broadcast carries.
  search->OnBroadcastEvent({{"10.0.0.2:8597", {"10.0.0.2:8597", first.dump(), now}},
                            {"10.0.0.3:8597", {"10.0.0.3:8597", second.dump(), now}}});
  harness.Advance(0.4);
  Shoot("lan_search");
  EXPECT_EQ(search->rooms.size(), 2u);
}


TEST_P(LanScreenshots, AHostRoomWithAnInvitedAReadyAndANearbyPlayer) {
  OpenMenu();
  LocalMultiplayerRoomHost* room = OpenHostRoom();
  ASSERT_NE(room, nullptr);
  Shoot("lan_host_room");
  EXPECT_FALSE(room->IsReady()) << "an invited player has not answered";
  // Only cid's seat matches. Bob's reads "Player bob with a long name", which is not equal to
  // "Player", and dan has no seat.
  EXPECT_EQ(std::ranges::count(SeatNames(*room), std::string("Player")), 1);
}

TEST_P(LanScreenshots, AHostRoomInTheOtherShippedLanguages) {
  OpenMenu();
  for (const ShippedLanguage& language : ShippedLanguages()) {
    // The default language is already covered by the test above.
    if (language.code == kDefaultLanguage) continue;
    const std::string code(language.code);
    SCOPED_TRACE(code);
    ASSERT_TRUE(LocalizationController::Instance()->SetLanguage(code));
    LocalMultiplayerRoomHost* room = OpenHostRoom();
    ASSERT_NE(room, nullptr);
    Shoot("lan_host_room_" + code);
    const std::vector<std::string> names = SeatNames(*room);
    EXPECT_EQ(std::ranges::count(names, Localized(SeatProfileLook::kDefaultName)), 1);
    // Without this check a missing translation would go unnoticed, since the count above would
    // match the untranslated name just as well.
    EXPECT_NE(Localized(SeatProfileLook::kDefaultName), SeatProfileLook::kDefaultName);
    // The room has to be closed, and given a second to go, before the next language opens its own.
    ASSERT_TRUE(harness.Tap("Close"));
    harness.Advance(1);
  }
}

TEST_P(LanScreenshots, AJoinedPlayerWaitingForASlot) {
  OpenMenu();
  // The device joins as a client before the lobby is shown, as the lobby works on the current
  // connection.
  ASSERT_NE(ConnectToLAN(LocalMultiplayerHandler::kClient), nullptr);
  MultiplayerInvitedUI* lobby = MultiplayerInvitedUI::ShowUI();
  ASSERT_NE(lobby, nullptr);
  Json host = Profile("Annabelle Longname-Smith");
  host["I"] = "ann";
  host["T"] = "012";
  lobby->SetData(host);
  harness.Advance(0.6);
  Shoot("lan_joined_lobby");
  // The test never sets the mode itself, so this shows that joining did.
  EXPECT_EQ(MatchSettings::Current().Mode, GameMode::LAN);
}

// Every test above runs once for each shot size, and SizeName puts the size into the test's name.
INSTANTIATE_TEST_SUITE_P(Sizes, LanScreenshots, ::testing::ValuesIn(testing::kShotSizes), testing::SizeName);

}  // namespace
}  // namespace quorrel
