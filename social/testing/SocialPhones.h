#pragma once
// Headless phones for the friends, invitation and live-chat flows: the lobby phones, plus what
// these flows look at (a phone's friend finder, live chat, popups) and do (type into a field).
#include <string>

#include "engine/ui/InputField.h"
#include "multiplayer/lobby/LobbyTestPhones.h"
#include "multiplayer/lobby/MultiplayerCustomRoomUI.h"
#include "social/friends/FriendsList.h"
#include "social/friends/MultiplayerFriendFinder.h"
#include "social/livechat/LiveChatHandler.h"
#include "social/livechat/LiveChatPopup.h"

namespace quorrel::testing {

class SocialPhones : public LobbyPhones {
 protected:
  // Types into a shown input field (a tap gives it the focus first).
  void TypeInto(LobbyPhone& phone, std::string_view field, std::string_view text) {
    ASSERT_TRUE(Tap(phone, field)) << phone.userId << ": no shown field " << field;
    Run(0.1);
    engine::DeviceScope scope(phone.device());
    phone.harness.Type(text);
    phone.harness.Step();
  }
  static void PressEnter(LobbyPhone& phone) {
    engine::DeviceScope scope(phone.device());
    phone.harness.Key(engine::EditKey::Enter);
    phone.harness.Step();
  }
  static std::vector<std::string> Friends(LobbyPhone& phone) {
    engine::DeviceScope scope(phone.device());
    return LoadFriends();
  }
  static void MakeFriends(LobbyPhone& phone, const std::vector<std::string>& ids) {
    engine::DeviceScope scope(phone.device());
    for (const std::string& id : ids) {
      AddFriend(id);
      FollowFriend(id);
    }
  }
  // The host opens a custom room from the menu, with its room card.
  MultiplayerCustomRoomUI* OpenCustomRoom(LobbyPhone& host, double network) {
    TapAndRun(host, "CreateRoom");
    TapAndRun(host, "Use");
    TapAndRun(host, "Play");
    MultiplayerCustomRoomUI* room = Find<MultiplayerCustomRoomUI>(host);
    if (!room) return nullptr;
    if (!RunUntil([&] { return host.connection->IsMaster(); }, network)) return nullptr;
    return room;
  }
  static MultiplayerFriendFinder* FinderOf(LobbyPhone& phone) {
    engine::DeviceScope scope(phone.device());
    MultiplayerCustomRoomUI* room = MultiplayerCustomRoomUI::Instance();
    return room ? room->gameObject().GetComponentInChildren<MultiplayerFriendFinder>() : nullptr;
  }
  static std::string FinderText(LobbyPhone& phone) {
    MultiplayerFriendFinder* finder = FinderOf(phone);
    engine::GameObject* label = finder ? finder->gameObject().Find("Label") : nullptr;
    return label ? label->GetComponent<engine::Text>()->text : "<no finder>";
  }
  static LiveChatHandler* Chat(LobbyPhone& phone) { return Find<LiveChatHandler>(phone); }
  static std::vector<std::string> Conversation(LobbyPhone& phone, const std::string& with) {
    std::vector<std::string> texts;
    LiveChatHandler* chat = Chat(phone);
    if (!chat) return texts;
    for (const auto& message : chat->Messages[with]) texts.push_back((message.isReceivedOrSend ? "< " : "> ") + message.message);
    return texts;
  }
};

}  // namespace quorrel::testing
