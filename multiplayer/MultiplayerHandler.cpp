/*
 * Builds the commands this device sends and turns the ones it receives into events. Senders wrap
 * their data in an envelope and end in SendPrivateMessage or SendPublicMessage. In the other
 * direction HandleMessage checks the sender's id and the command, then passes the payload by its
 * class to HandleRequest, HandleResponse or HandlePublic. UserId and MasterUserId are shared by
 * both directions: they tell who is master, which broadcasts are own echoes and what a LAN client
 * may send. UserId must therefore be set before messages are handled.
 */
#include "multiplayer/MultiplayerHandler.h"

#include <algorithm>
#include <string>

#include "common/AnalyticsController.h"
#include "common/EnumText.h"
#include "engine/core/Device.h"
#include "engine/core/LogQuote.h"
#include "multiplayer/LocalPlayer.h"
#include "multiplayer/MessageChecks.h"
#include "multiplayer/RoomType.h"
#include "table/match/MatchSettings.h"

namespace quorrel {

namespace {

using Json = nlohmann::json;

// The outer "T" is the command's class and "W" its letter; a "T" inside the data is a room type
// and does not clash. Null data is sent as a null "D", which the receiver treats like a missing
// one.
Json Envelope(std::string_view type, std::string_view what, const Json& data) {
  return Json{{"T", type}, {"W", what}, {"D", data}};
}

// Replies that name their sender get "I" from the transport, never from the payload.
Json WithSender(Json payload, const std::string& sender) {
  // A command may arrive without data, as play-again can. It then becomes a map holding only "I".
  // Assigning the key also overwrites an "I" the sender put in.
  if (!payload.is_object()) payload = Json::object();
  payload["I"] = sender;
  return payload;
}

// Returns nothing, so that a handler can log and leave in one return statement.
void Drop(std::string_view sender, std::string_view reason) {
  // Quoted: the id may be the fault.
  engine::DeviceLog().Warning("Dropped a message from \"" + engine::QuoteForLog(sender) + "\": " + std::string(reason));
}

std::string ModeName() { return std::string(ToString(MatchSettings::Current().Mode)); }

}  // namespace

void MultiplayerHandler::Awake() { RegisterInstance(this); }
void MultiplayerHandler::OnDestroy() { ClearInstance(this); }

// Before either id is set both are empty and would compare equal; the first test keeps such a
// device from counting as master.
bool MultiplayerHandler::IsMaster() const { return !UserId.empty() && MasterUserId == UserId; }

// Reads the ids as they are at this moment. A social or cloud id that arrives later changes UserId
// only when this is called again.
void MultiplayerHandler::ChooseUserId() {
  const auto& player = LocalPlayer::Current();
  UserId = ChooseOwnUserId(player.socialId, player.cloudUserId, engine::CurrentDevice().UniqueId());
}

void MultiplayerHandler::RemoveFriends(const std::vector<std::string>& friends) {
  std::erase_if(UserFriendIds, [&](const std::string& id) {
    return std::find(friends.begin(), friends.end(), id) != friends.end();
  });
}

// Works on a copy, so callers can add fields without touching the player's record. A receiver
// accepts details and invitations only with "N", "F" and "A" present, so an empty profile does not
// get through its check.
Json MultiplayerHandler::ShortProfile() const {
  Json profile = LocalPlayer::Current().shortProfile;
  return profile.is_object() ? profile : Json::object();
}

// Senders.

void MultiplayerHandler::RequstUser(const std::string& userId, std::string_view requestType, const Json& message) {
  SendPrivateMessage(userId, Envelope(V_Request, requestType, message));
}

void MultiplayerHandler::RespondUser(const std::string& userId, std::string_view respondType, const Json& message) {
  SendPrivateMessage(userId, Envelope(V_Response, respondType, message));
}

// The flag is passed on to the transport's public send; false asks it to send without regard to
// how many players the room seems to have.
void MultiplayerHandler::PublishMessage(std::string_view type, const Json& message, bool checkForPlayersCount) {
  SendPublicMessage(Envelope(V_Public, type, message), checkForPlayersCount);
}

void MultiplayerHandler::AskUserDetails(const std::string& userId) { RequstUser(userId, V_Details, nullptr); }
void MultiplayerHandler::SendUserDetailsToUser(const std::string& userId) {
  RespondUser(userId, V_Details, ShortProfile());
}

// The room type is added to the profile because the receiver refuses an invitation without one.
void MultiplayerHandler::SendInviteToUser(const std::string& userId) {
  Json invitation = ShortProfile();
  invitation["T"] = GetCurrentRoomType();
  RequstUser(userId, V_Invite, invitation);
}

// Sends the invitation's room type back, so the inviter can tell which room type was accepted.
// Also called without a popup when an invitation arrives on the local network.
void MultiplayerHandler::AcceptInvite(const std::string& userId, const Json& data) {
  Json answer{{"A", V_Accept}};
  if (data.is_object() && data.contains("T")) answer["T"] = data["T"];
  RespondUser(userId, V_Invite, answer);
  AnalyticsController::LogEvent("InvitationAccepted_" + ModeName());
}

void MultiplayerHandler::RejectInvite(const std::string& userId) {
  RespondUser(userId, V_Invite, Json{{"A", V_Reject}});
  AnalyticsController::LogEvent("InvitationRejected_" + ModeName());
}

void MultiplayerHandler::SendInviteResponseConfirmation(const std::string& userId, const Json& extras) {
  // The lobby's members never replace the confirmation's own.
  Json confirmation = extras.is_object() ? extras : Json::object();
  // update overwrites keys that are already there, so the extras must go in first and the own
  // profile and room type after them.
  confirmation.update(ShortProfile());
  confirmation["T"] = GetCurrentRoomType();
  if (!RoomName.empty()) confirmation["R"] = RoomName;
  RespondUser(userId, V_Confirm, confirmation);
}

void MultiplayerHandler::SendReadyStatus(const std::string& userId, bool isReady) {
  // Sent as text, since the receiver's check takes only "1" or "0" and refuses a JSON boolean.
  RespondUser(userId, V_Ready, Json{{"R", isReady ? "1" : "0"}});
}

void MultiplayerHandler::SendSearchStartOrHostClosedCommand(const std::string& player, bool isStartOrClose) {
  RespondUser(player, isStartOrClose ? V_SearchStart : V_HostClosed, Json::object());
}

void MultiplayerHandler::SendTeamFormedCommand() { PublishMessage(V_TeamFormed, Json::object(), true); }
void MultiplayerHandler::SendJoinRoomCommand(const std::string& player, const Json& message) {
  RespondUser(player, V_JoinRoom, message);
}
void MultiplayerHandler::SendJoinRoomCommand(const Json& message) { PublishMessage(V_JoinRoom, message, true); }
// The scene-load broadcast goes out even to a room this device seems to be alone in.
void MultiplayerHandler::SendLoadSceneCommand(const Json& message) { PublishMessage(V_LoadScene, message, false); }
void MultiplayerHandler::SendLoadSceneCommand(const std::string& player, const Json& message) {
  RespondUser(player, V_LoadScene, message);
}
void MultiplayerHandler::SendOnlinePlayersProfiles(const Json& profiles) { PublishMessage(V_Profiles, profiles, true); }
// The same letter is used in three classes: as a broadcast to the room, as a reply to one player
// and, in RequestGameData, as the request for it. Receivers raise a different event for each.
void MultiplayerHandler::SendGameData(const Json& data) { PublishMessage(V_GameData, data, true); }
void MultiplayerHandler::SendGameData(const std::string& player, const Json& data) {
  RespondUser(player, V_GameData, data);
}
void MultiplayerHandler::SendFullGameData(const std::string& player, const Json& data) {
  RespondUser(player, V_FullGameData, data);
}
void MultiplayerHandler::RequestGameData(const std::string& player, const Json& data) {
  RequstUser(player, V_GameData, data);
}
void MultiplayerHandler::SendChatData(const Json& data) { PublishMessage(V_ChatData, data, true); }
void MultiplayerHandler::SendPlayAgainCommand() { PublishMessage(V_PlayAgain, Json::object(), true); }
// The receiver drops a message of more than 1024 bytes, so a longer one does not arrive.
void MultiplayerHandler::SendLiveMessage(const std::string& player, const std::string& message) {
  RespondUser(player, V_LiveChatMessage, Json{{"M", message}});
}

void MultiplayerHandler::MakeMeMaster() {
  if (IsLan()) return;  // the host stays master for the whole LAN match
  // The broadcast carries no id: receivers take its sender as the new master. The local value is
  // set directly below, so this device need not wait for its own echo.
  PublishMessage(V_ChangeMaster, Json::object(), true);
  MasterUserId = UserId;
}

void MultiplayerHandler::ShowInvitePopup(const Json& data) { Events().OnInvitePopupEvent.Raise(data); }

// Dispatch.

void MultiplayerHandler::HandleMessage(const std::string& userId, const Json& message) {
  // The id is checked before the message is read, because it later serves as a map key, as "I" in
  // payloads and as the address of replies.
  if (auto sender = CheckUserId(userId); !sender) return Drop(userId, sender.error().message);
  auto command = ReadCommand(message);
  if (!command) return Drop(userId, command.error().message);
  ReceivedCommand& received = command.value();

  // ReadCommand has matched class, letter and payload shape by now, so the handlers read required
  // fields without testing for them again.
  switch (received.type) {
    case 'Q': return HandleRequest(userId, received.what, std::move(received.payload));
    case 'R': return HandleResponse(userId, received.what, std::move(received.payload));
    case 'G':
      // On the local network only the host names the seats, loads the scene, and stays master.
      if (IsLan() && (received.what == 'M' || ((received.what == 'P' || received.what == 'L') && userId != MasterUserId))) {
        return Drop(userId, std::string("command G") + received.what + " from a client of the local network");
      }
      // The host acts on the command before relaying it. Only the payload is moved out; the whole
      // message stays intact for forwarding.
      HandlePublic(userId, received.what, std::move(received.payload));
      // The LAN host relays what one client broadcasts to the others.
      if (IsLan() && IsMaster() && userId != UserId) ForwardPublicMessageToOthersExceptSender(userId, received.message);
      return;
    default: return;
  }
}

// Details are answered at once. An invitation on the local network is accepted without asking the
// player; elsewhere it goes to the popup with the sender's id added.
void MultiplayerHandler::HandleRequest(const std::string& sender, char what, Json payload) {
  auto& events = Events();
  switch (what) {
    case 'D': return SendUserDetailsToUser(sender);
    case 'I':
      if (IsLan()) return AcceptInvite(sender, payload);
      return ShowInvitePopup(WithSender(std::move(payload), sender));
    case 'E': return events.OnGameDataRequestedEvent.Raise(sender, payload);
    default: return;
  }
}

// Relies on the details reply's shape check: "N", "A" and "F" are present, and only "f" can be
// missing and falls back to "0". A second reply from the same user replaces the stored entry.
void MultiplayerHandler::StoreUserDetails(const std::string& sender, const Json& payload) {
  OnlinePlayerData player;
  player.localIndex = -1;
  player.userId = sender;
  player.isConnected = true;
  player.profile = Json{{"N", payload["N"]}, {"A", payload["A"]}, {"F", payload["F"]},
                        {"f", payload.contains("f") ? payload["f"] : Json("0")}};
  // The move empties the local record, so nothing may read player after this line.
  PlayersData[sender] = std::move(player);
  Friends[sender] = kOnline;
}

void MultiplayerHandler::HandleResponse(const std::string& sender, char what, Json payload) {
  auto& events = Events();
  switch (what) {
    case 'D':
      payload = WithSender(std::move(payload), sender);
      // Stored before the event is raised, so a handler already finds the sender in PlayersData
      // and marked online in Friends.
      StoreUserDetails(sender, payload);
      return events.OnUserDetailsEvent.Raise(sender, payload);
    case 'I': return events.OnUserInvitationResponseEvent.Raise(sender, WithSender(std::move(payload), sender));
    case 'C':
      // On the local network a confirmation is ignored without a log entry.
      if (IsLan()) return;
      return events.OnInviteConfirmedEvent.Raise(sender, WithSender(std::move(payload), sender));
    case 'S': return events.OnReadyStatusEvent.Raise(sender, WithSender(std::move(payload), sender));
    case 'O': return events.OnSearchStartEvent.Raise(sender, payload);
    case 'H': return events.OnHostClosedEvent.Raise(sender, payload);
    case 'J': return events.OnJoinRoomEvent.Raise(sender, payload);
    case 'L': return events.OnLoadSceneEvent.Raise(sender, payload);
    case 'E': return events.OnRequestedGameDataEvent.Raise(sender, payload);
    case 'F': return events.OnFullGameDataEvent.Raise(sender, payload);
    case 'Z': return events.OnLiveChatEvent.Raise(sender, WithSender(std::move(payload), sender));
    default: return;
  }
}

// The chat service echoes a device's own broadcasts: the game data, seat list, play-again and chat
// commands are the sender's own news, while a master change, scene load, room join and team
// formation act on the sender as on everybody else.
void MultiplayerHandler::HandlePublic(const std::string& sender, char what, Json payload) {
  auto& events = Events();
  // Compares whole ids, so UserId must have the form the transport reports; that is why it is
  // chosen in lower case.
  const bool own = sender == UserId;
  switch (what) {
    case 'E':
      if (!own) events.OnGameDataEvent.Raise(sender, payload);
      return;
    case 'M': {
      // An empty member list means there is nothing to compare with, and the change is then
      // accepted from anyone. Otherwise the sender must be in the room.
      const auto room = PlayersInRoom();
      if (!room.empty() && std::find(room.begin(), room.end(), sender) == room.end()) {
        return Drop(sender, "a master change from outside the room");
      }
      MasterUserId = sender;
      return;
    }
    case 'L':
      // Ignored until a master is known. A broadcast without data reaches the handlers as an empty
      // map, so they can look up fields without testing for null.
      if (!MasterUserId.empty()) events.OnLoadSceneEvent.Raise(sender, payload.is_object() ? payload : Json::object());
      return;
    case 'J': return events.OnJoinRoomEvent.Raise(sender, payload);
    case 'T': return events.OnTeamFormedEvent.Raise(sender, payload.is_object() ? payload : Json::object());
    case 'P':
      if (!own) events.OnProfileDataEvent.Raise(sender, payload);
      return;
    case 'Y':
      // The payload may be null here; WithSender makes it a map that names the player who wants
      // another match.
      if (!own) events.OnPlayAgainEvent.Raise(sender, WithSender(std::move(payload), sender));
      return;
    case 'X':
      if (!own) events.OnChatDataEvent.Raise(sender, payload);
      return;
    default: return;
  }
}

}  // namespace quorrel
