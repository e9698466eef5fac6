#pragma once
// The class-wide events of the connection, one set per device. Screens and controllers subscribe
// when they are created and unsubscribe when they are destroyed; the connection raises them from
// HandleMessage and from its transport's callbacks.
//
// A message event carries the sender, as the transport reports it, and the received payload. Who
// may send what is for the receiver to check (a reply from the master, from the inviter, ...).
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Device.h"
#include "multiplayer/MultiplayerEvent.h"

namespace quorrel {

using MessageEvent = MultiplayerEvent<std::string, nlohmann::json>;

struct MultiplayerEvents {
  MessageEvent OnUserDetailsEvent;             // reply D, payload with "I"
  MultiplayerEvent<std::string, int> OnUserStatusEvent;  // user id, presence status
  MessageEvent OnUserInvitationResponseEvent;  // reply I, payload with "I"
  MultiplayerEvent<std::string> OnRandomRoomJoined;      // room name
  MultiplayerEvent<std::string, bool> OnPlayerJoinedOrLeft;  // user id, joined
  MessageEvent OnProfileDataEvent;             // broadcast P, the seat list
  MessageEvent OnLoadSceneEvent;               // reply L, broadcast L
  MessageEvent OnGameDataEvent;                // broadcast E
  MessageEvent OnFullGameDataEvent;            // reply F
  MessageEvent OnReadyStatusEvent;             // reply S, payload with "I"
  MessageEvent OnSearchStartEvent;             // reply O
  MessageEvent OnJoinRoomEvent;                // reply J, broadcast J
  MessageEvent OnTeamFormedEvent;              // broadcast T
  MessageEvent OnPlayAgainEvent;               // broadcast Y, payload with "I"
  MessageEvent OnLiveChatEvent;                // reply Z, payload with "I"

  // Commands handed to the parts that own them.
  MultiplayerEvent<nlohmann::json> OnInvitePopupEvent;  // ShowInvitePopup: an invitation with "I"
  MessageEvent OnInviteConfirmedEvent;   // reply C, payload with "I": the host placed us in its lobby
  MessageEvent OnHostClosedEvent;        // reply H
  MessageEvent OnGameDataRequestedEvent;  // request E: a player misses a turn's data
  MessageEvent OnRequestedGameDataEvent;  // reply E: the master's answer to our request
  MessageEvent OnChatDataEvent;           // broadcast X: an in-match emoticon or quick-chat message
  // The transport could not connect: the server is down, unreachable or refused the login.
  MultiplayerEvent<> OnConnectFailedEvent;

  static MultiplayerEvents& Current() { return engine::Device::Current().Static<MultiplayerEvents>(); }
};

}  // namespace quorrel
