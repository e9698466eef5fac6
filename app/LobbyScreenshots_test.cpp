// The lobby and play-again screens over the menu with four seats filled, at the supported sizes.
#include "app/testing/ScreenShooter.h"
#include "multiplayer/LocalPlayer.h"
#include "multiplayer/lobby/MultiplayerCustomRoomCardPopup.h"
#include "multiplayer/lobby/MultiplayerCustomRoomUI.h"
#include "multiplayer/lobby/MultiplayerInvitedUI.h"
#include "multiplayer/lobby/MultiplayerJoiningUI.h"
#include "multiplayer/lobby/MultiplayerTeamUI.h"
#include "multiplayer/matchmaking/ChatServiceHandler.h"
#include "multiplayer/matchmaking/MatchSearchController.h"
#include "multiplayer/playagain/PlayAgainUI.h"
#include "multiplayer/profiles/GamePlayProfileHandler.h"
#include "multiplayer/seats/MultiplayerSlotHandler.h"
#include "multiplayer/sync/MultiplayerDataController.h"
#include "table/match/MatchSettings.h"

namespace quorrel {
namespace {

using Json = nlohmann::json;

// Indexed by seat, so a seat number passed to ProfileOf must stay within 0 to 3.
const char* const kNames[] = {"Annabelle", "Bob", "Cidonia Longname", "Dan"};

// Builds the short profile JSON for one seat, with every value derived from the seat number so the
// four players differ. Seat 2 gives "Cidonia Longname", an inner T of 0 because 2 is even, f "3"
// and L "17" (3 + 2 * 7).
Json ProfileOf(int seat) {
  return {{"N", kNames[seat]}, {"A", {{"I", seat}, {"T", seat % 2 ? 1 : 0}}}, {"F", ""}, {"f", std::to_string(seat + 1)},
          {"L", std::to_string(3 + seat * 7)}};
}

class LobbyScreenshots : public testing::ScreenShooter {
 protected:
  // Hides the base class's OpenMenu to add a local player. The profile is set only after the menu
  // has opened without a fatal failure, and it is seat 0's, the same one SeatFour gives to "p0".
  void OpenMenu() {
    ASSERT_NO_FATAL_FAILURE(ScreenShooter::OpenMenu());
    LocalPlayer::Current().shortProfile = ProfileOf(0);
  }

  // The connection and match data of an online match whose four seats are known.
  MultiplayerDataController& SeatFour() {
    engine::World& world = harness.device().GetWorld();
    engine::GameObject& carrier = world.Create("Multiplayer");
    // Keeps the carrier alive if a screen changes the scene, so the components on it, and the
    // reference returned below, outlast the change.
    world.KeepAcrossScenes(carrier);
    // Matches the userId of seat 0 in the loop below, which makes the first seat this device's own
    // player.
    carrier.AddComponent<ChatServiceHandler>().UserId = "p0";
    auto& data = carrier.AddComponent<MultiplayerDataController>();
    for (int seat = 0; seat < 4; ++seat) {
      OnlinePlayerData player;
      player.localIndex = seat;
      player.userId = "p" + std::to_string(seat);
      player.profile = ProfileOf(seat);
      data.OnlinePlayers.push_back(player);
    }
    return data;
  }

  // Fills the three slots beside the local player with seats 2, 1 and 3, leaving out seat 0
  // because that is the player's own profile. Slots 0 and 1 are ready and slot 2 is not, so one
  // picture shows both states.
  static void FillSlots(MultiplayerSlotHandler& slots) {
    for (int slot = 0; slot < 3; ++slot) {
      LobbySlot& entry = slots.slots[static_cast<std::size_t>(slot)];
      entry.userId = "s" + std::to_string(slot);
      entry.profile = ProfileOf(slot == 0 ? 2 : slot == 1 ? 1 : 3);
      entry.isInvited = true;
      entry.showPlus = false;
      entry.isReady = slot != 2;
    }
    slots.slots[2].showLoader = false;
    // The fields are written directly, so the change is announced by hand, once, after all three
    // slots are complete.
    slots.onChanged();
  }
};

TEST_P(LobbyScreenshots, TheMatchSearchWithFourPlayers) {
  OpenMenu();
  MultiplayerJoiningUI* screen = MultiplayerJoiningUI::ShowUI();
  ASSERT_NE(screen, nullptr);
  MatchSearchController& search = screen->Search();
  // The search's results are put in place directly instead of coming from a real search; onChanged
  // then announces the profiles and the status text together.
  for (int seat = 0; seat < 4; ++seat) search.seatProfiles[static_cast<std::size_t>(seat)] = ProfileOf(seat);
  search.statusText = MatchSearchController::kAllPlayersJoined;
  search.onChanged();
  harness.Advance(0.6);
  Shoot("match_search");
  EXPECT_NE(harness.Find("Seat3"), nullptr);
}

TEST_P(LobbyScreenshots, TheInvitedLobbyWithFourPlayers) {
  OpenMenu();
  SeatFour();
  // Set before ShowUI so that the lobby is already in two-against-two mode when it is created.
  MatchSettings::Current().Is2v2 = true;
  MultiplayerInvitedUI* lobby = MultiplayerInvitedUI::ShowUI();
  ASSERT_NE(lobby, nullptr);
  Json host = ProfileOf(2);
  // The host's id has to be the userId SeatFour gave seat 2, so that both describe the same
  // player.
  host["I"] = "p2";
  host["T"] = "110";
  lobby->SetData(host);
  harness.Advance(0.6);
  Shoot("invited_lobby");
  EXPECT_TRUE(FullyOnScreen(*harness.Find("Ready")));
}

TEST_P(LobbyScreenshots, TheCustomRoomWithItsSlotsFilled) {
  OpenMenu();
  SeatFour();
  MultiplayerCustomRoomUI* room = MultiplayerCustomRoomUI::ShowUI();
  ASSERT_NE(room, nullptr);
  harness.Advance(0.6);
  // Taken before FillSlots, because the same room is filled afterwards for the second picture.
  Shoot("custom_room_free_slots");
  FillSlots(room->Slots());
  room->Slots().CheckIfAllReady();
  harness.Advance(0.6);
  Shoot("custom_room");
  EXPECT_FALSE(Overlap(*harness.Find("AddBots"), *harness.Find("Start")));
}

TEST_P(LobbyScreenshots, TheTeamLobbyWithAPartner) {
  OpenMenu();
  SeatFour();
  MatchSettings::Current().Is2v2 = true;
  MultiplayerTeamUI* lobby = MultiplayerTeamUI::ShowUI();
  ASSERT_NE(lobby, nullptr);
  // Lets the lobby run its first frames before its slots are overwritten.
  harness.Advance(0.1);
  FillSlots(lobby->Slots());
  harness.Advance(0.6);
  Shoot("team_lobby");
  EXPECT_NE(harness.Find("VS"), nullptr);
}

TEST_P(LobbyScreenshots, TheRoomCardPopup) {
  OpenMenu();
  ASSERT_NE(MultiplayerCustomRoomCardPopup::ShowUI(), nullptr);
  harness.Advance(0.6);
  Shoot("room_card_popup");
  EXPECT_TRUE(FullyOnScreen(*harness.Find("Use")));
}

TEST_P(LobbyScreenshots, PlayAgainWithTwoWishes) {
  OpenMenu();
  MultiplayerDataController& data = SeatFour();
  data.OnlinePlayers[0].hasAskedForPlayAgain = true;
  data.OnlinePlayers[2].hasAskedForPlayAgain = true;
  // The profile list is static and may hold entries from earlier use; clearing it first makes
  // index and seat agree.
  GamePlayProfileHandler::Profiles().clear();
  for (int seat = 0; seat < 4; ++seat) GamePlayProfileHandler::Profiles().push_back(ProfileOf(seat));
  ASSERT_NE(PlayAgainUI::ShowUI(), nullptr);
  harness.Advance(0.6);
  Shoot("play_again");
  EXPECT_TRUE(harness.Find("Bubble") != nullptr);
}

// Runs each test above once per entry of kShotSizes, with SizeName supplying the suffix of the
// test's name.
INSTANTIATE_TEST_SUITE_P(Sizes, LobbyScreenshots, ::testing::ValuesIn(testing::kShotSizes), testing::SizeName);

}  // namespace
}  // namespace quorrel
