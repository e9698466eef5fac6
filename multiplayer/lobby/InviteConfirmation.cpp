/*
 * Keeps a set of accepted hosts for each device and lets it decide which room confirmations take
 * effect. Accepting adds a host and refusing removes it; the confirmation handler only reads the
 * set, so a host stays in it after a confirmation. A confirmation that passes ends the running
 * match, loads the menu and leaves the opening of the lobby to a delayed routine.
 */
#include "multiplayer/lobby/InviteConfirmation.h"

#include <set>

#include "engine/core/Device.h"
#include "engine/core/LogQuote.h"
#include "multiplayer/MultiplayerHandler.h"
#include "multiplayer/lobby/MultiplayerInvitedUI.h"
#include "multiplayer/lobby/MultiplayerJoiningUI.h"
#include "multiplayer/matchmaking/MatchSearchController.h"
#include "multiplayer/sync/MultiplayerDataController.h"
#include "multiplayer/sync/RejoinInfo.h"
#include "shell/match/MatchScreenHooks.h"
#include "shell/menu/Scenes.h"

namespace quorrel {

namespace {

using Json = nlohmann::json;

// The hosts whose invitation this device accepted and has not refused since.
struct AcceptedHosts {
  std::set<std::string> ids;
  bool installed = false;
  static AcceptedHosts& Current() { return engine::Device::Current().Static<AcceptedHosts>(); }
};

// The data is taken by value because the routine resumes after its caller has returned.
engine::Routine OpenInvitedLobbyLater(Json data) {
  co_await engine::WaitForRealSeconds(MultiplayerInvitedUI::kOpenDelay);
  if (MultiplayerInvitedUI* lobby = MultiplayerInvitedUI::ShowUI()) lobby->SetData(data);
}

void HandleFriendInviteConfirmation(const std::string& sender, const Json& data) {
  if (!AcceptedHosts::Current().ids.contains(sender)) {
    engine::DeviceLog().Warning("Dropped a room confirmation from \"" + engine::QuoteForLog(sender) +
                                "\": no invitation of theirs was accepted here");
    return;
  }
  MultiplayerHandler* connection = MultiplayerHandler::Instance();
  MultiplayerDataController* match = MultiplayerDataController::Instance();
  if (!connection || !match) return;
  // Only an online match has a room and seats to give up. Its callback goes too, so the old match
  // no longer hears about the players of the next room.
  if (match->IsMultiplayer) {
    connection->LeaveCurrentRoom();
    match->OnlinePlayers.clear();
    match->ResetData();
    match->OnlinePlayersUpdateCallback = nullptr;
  }
  engine::Device& device = engine::CurrentDevice();
  // The speed set by whatever was interrupted must not carry over into the menu.
  device.GetClock().SetTimeScale(1);
  RejoinInfo::ClearCurrentRoom(device.Settings());
  if (const auto& clear = MatchScreenHooks::Current().clearMultipliers) clear();
  // Set before the scene load takes the search screen down, as the connection is still needed for
  // the host's room.
  if (MultiplayerJoiningUI* search = MultiplayerJoiningUI::Instance()) search->Search().DonotDisconnectOnDestroy = true;
  if (MultiplayerInvitedUI* lobby = MultiplayerInvitedUI::Instance()) lobby->GotInviteFromNewUser = sender;
  (void)device.Scenes().LoadScene(kMenuScene);
  // The connection's object outlives the scene load; the lobby opens over the new menu.
  connection->StartRoutine(OpenInvitedLobbyLater(data));
}

}  // namespace

void AcceptInvitation(const Json& data) {
  MultiplayerHandler* connection = MultiplayerHandler::Instance();
  // value() throws on anything but an object, so other data becomes null here and is turned away
  // by the string test below.
  const Json host = data.is_object() ? data.value("I", Json()) : Json();
  if (!connection || !host.is_string()) return;
  // Remembered before the answer goes out, so the host's confirmation cannot arrive ahead of it.
  AcceptedHosts::Current().ids.insert(host.get<std::string>());
  connection->AcceptInvite(host.get<std::string>(), data);
}

void RefuseInvitation(const std::string& hostId) {
  // The host is forgotten even when there is no connection to send the refusal over.
  AcceptedHosts::Current().ids.erase(hostId);
  if (MultiplayerHandler* connection = MultiplayerHandler::Instance()) connection->RejectInvite(hostId);
}

bool HasAcceptedInvitationFrom(const std::string& hostId) { return AcceptedHosts::Current().ids.contains(hostId); }

void InstallInviteConfirmation(engine::Device& device) {
  engine::DeviceScope scope(device);
  AcceptedHosts& hosts = AcceptedHosts::Current();
  if (hosts.installed) return;  // one lobby per confirmation however often the screens are installed
  hosts.installed = true;
  MultiplayerHandler::Events().OnInviteConfirmedEvent.Subscribe(HandleFriendInviteConfirmation);
}

}  // namespace quorrel
