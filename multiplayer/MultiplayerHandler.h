#pragma once
// The one connection between this device and the other players' devices. Every command travels
// as a map {"T": class, "W": letter, "D": payload}: requests ("Q") and replies ("R") go privately
// to one user, broadcasts ("G") to the room. The concrete kinds supply the transport (a chat
// service, or the local network); this base builds the commands, checks and dispatches what
// arrives, and raises the class-wide events of MultiplayerEvents.
//
// One connection exists per device (Instance), on the object that also carries the match data
// controller. Everything runs on the device's main thread; events are raised synchronously from
// HandleMessage, which the kinds call for every message their transport delivers.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/Singleton.h"
#include "multiplayer/MultiplayerEvents.h"
#include "table/match/OnlinePlayerData.h"

namespace quorrel {

class MultiplayerHandler : public engine::Component, public engine::DeviceSingleton<MultiplayerHandler> {
 public:
  using Json = nlohmann::json;
  using JoinCallback = std::function<void(bool)>;

  // Envelope keys.
  static constexpr std::string_view K_Type = "T";
  static constexpr std::string_view K_What = "W";
  static constexpr std::string_view K_Data = "D";
  static constexpr std::string_view K_InviteAction = "A";  // the answer in an invitation reply
  // Command classes.
  static constexpr std::string_view V_Request = "Q";
  static constexpr std::string_view V_Response = "R";
  static constexpr std::string_view V_Public = "G";
  // Command letters.
  static constexpr std::string_view V_Details = "D";
  static constexpr std::string_view V_Invite = "I";
  static constexpr std::string_view V_Accept = "A";  // answers of an invitation
  static constexpr std::string_view V_Reject = "N";
  static constexpr std::string_view V_Confirm = "C";
  static constexpr std::string_view V_Ready = "S";
  static constexpr std::string_view V_SearchStart = "O";
  static constexpr std::string_view V_HostClosed = "H";
  static constexpr std::string_view V_JoinRoom = "J";
  static constexpr std::string_view V_LoadScene = "L";
  static constexpr std::string_view V_GameData = "E";
  static constexpr std::string_view V_FullGameData = "F";
  static constexpr std::string_view V_LiveChatMessage = "Z";
  static constexpr std::string_view V_ChangeMaster = "M";
  static constexpr std::string_view V_TeamFormed = "T";
  static constexpr std::string_view V_Profiles = "P";
  static constexpr std::string_view V_PlayAgain = "Y";
  static constexpr std::string_view V_ChatData = "X";

  // The type text of the local-network kind.
  static constexpr std::string_view kLanType = "LAN";
  // Presence statuses.
  static constexpr int kOffline = 0;
  static constexpr int kOnline = 2;

  static MultiplayerEvents& Events() { return MultiplayerEvents::Current(); }

  // Own player id; chosen when the connection connects (ChooseUserId).
  std::string UserId;
  // Friends whose presence is followed, and the last status known per user id.
  std::vector<std::string> UserFriendIds;
  std::map<std::string, int> Friends;
  // Players who answered a details request, by user id.
  std::map<std::string, OnlinePlayerData> PlayersData;
  std::string RoomName;      // empty when in none
  std::string MasterUserId;  // empty when none is known

  // True when both ids are known and equal.
  bool IsMaster() const;
  bool IsLan() const { return MultiplayerType() == kLanType; }
  // Makes this connection the device's Instance, or stops it being that: the kinds switch over
  // when the device enters or leaves the local network.
  void MakeCurrent(bool current) { current ? RegisterInstance(this) : ClearInstance(this); }

  // The transport's slots; the base does nothing.
  virtual bool IsConnected() const { return isConnected; }
  virtual std::vector<std::string> PlayersInRoom() const { return {}; }
  virtual std::string MultiplayerType() const { return {}; }
  virtual void ConnectToServer(bool /*forcedReConnect*/, const std::string& /*region*/) {}
  virtual void AddFriends(const std::vector<std::string>& friends) { UserFriendIds = friends; }
  virtual void RemoveFriends(const std::vector<std::string>& friends);
  virtual void SendPrivateMessage(const std::string& /*userId*/, const Json& /*message*/) {}
  virtual void SendPublicMessage(const Json& /*message*/, bool /*checkForPlayersCount*/) {}
  virtual void ForwardPublicMessageToOthersExceptSender(const std::string& /*sender*/, const Json& /*message*/) {}
  virtual void JoinRandomOrCreate(const std::string& /*type*/) {}
  virtual void JoinRandomTeamMatchOrCreate(const std::string& /*partner*/, const std::string& /*type*/) {}
  virtual void AskPlayerToJoinMatch(const std::string& /*player*/) {}
  virtual bool EndSearchIfAllConnected() { return false; }
  // True when this device plays alone against bots.
  virtual bool DisconnectIfSinglePlayerOrSendSceneLoadCommand() { return true; }
  virtual void SendSceneLoadCommandToPlayer(const std::string& /*playerId*/) {}
  virtual void Disconnect() {}
  virtual void DisconnectImmediately() {}
  virtual void JoinNewRoomAndLeaveOlder(const std::string& /*room*/, JoinCallback /*callback*/) {}
  virtual int GetPlayersCountInCurrentRoom() { return 0; }
  virtual std::string GetCloudRegion() { return {}; }
  virtual void RejoinRoom(const std::string& /*region*/, const std::string& /*name*/, JoinCallback /*callback*/) {}
  virtual void LeaveCurrentRoom() {}
  virtual void UserSlotConfirmed(const std::string& /*userId*/) {}

  // Envelopes: private request and reply, public broadcast.
  void RequstUser(const std::string& userId, std::string_view requestType, const Json& message);
  void RespondUser(const std::string& userId, std::string_view respondType, const Json& message);
  void PublishMessage(std::string_view type, const Json& message, bool checkForPlayersCount);

  void AskUserDetails(const std::string& userId);
  void SendUserDetailsToUser(const std::string& userId);
  void SendInviteToUser(const std::string& userId);
  // data is the invitation's payload: its "T" is echoed.
  void AcceptInvite(const std::string& userId, const Json& data);
  void RejectInvite(const std::string& userId);
  // extras: members the lobby adds to the confirmation (the 2v2 lobby of an event challenge names
  // it under "E").
  void SendInviteResponseConfirmation(const std::string& userId, const Json& extras = Json::object());
  void SendReadyStatus(const std::string& userId, bool isReady);
  void SendSearchStartOrHostClosedCommand(const std::string& player, bool isStartOrClose);
  void SendTeamFormedCommand();
  void SendJoinRoomCommand(const std::string& player, const Json& message);
  void SendJoinRoomCommand(const Json& message);
  void SendLoadSceneCommand(const Json& message);
  void SendLoadSceneCommand(const std::string& player, const Json& message);
  void SendOnlinePlayersProfiles(const Json& profiles);
  void SendGameData(const Json& data);
  void SendGameData(const std::string& player, const Json& data);
  void SendFullGameData(const std::string& player, const Json& data);
  void RequestGameData(const std::string& player, const Json& data);
  void SendChatData(const Json& data);
  void SendPlayAgainCommand();
  void SendLiveMessage(const std::string& player, const std::string& message);
  void MakeMeMaster();

  // Opens the invitation popup with the invitation (its "I" names the inviter).
  void ShowInvitePopup(const Json& data);

  // The single entry for every received message of either transport. A message that fails its
  // checks is logged and dropped; nothing received can make this throw.
  void HandleMessage(const std::string& userId, const Json& message);

 protected:
  void Awake() override;
  void OnDestroy() override;

  // Sets UserId by the own-id rule (LocalPlayer.h); the kinds call it when they connect.
  void ChooseUserId();

  bool isConnected = false;

 private:
  void HandleRequest(const std::string& sender, char what, Json payload);
  void HandleResponse(const std::string& sender, char what, Json payload);
  void HandlePublic(const std::string& sender, char what, Json payload);
  void StoreUserDetails(const std::string& sender, const Json& payload);
  Json ShortProfile() const;
};

}  // namespace quorrel
