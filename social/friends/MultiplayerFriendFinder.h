#pragma once
// The friend finder of a host's lobby (custom room, 2v2 lobby, LAN host room): it follows the
// friends' presence through the connection, lists every player whose details arrive while it is
// shown as available, and tells the lobby's slots when friends come and go. It is also the slots'
// invite source: tapping a free slot opens the list of available players.
//
// Its strip below the lobby shows "INVITE FRIENDS" with the players' names, or "NO FRIENDS ONLINE"
// with the large invite-link and add-friend buttons.
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "multiplayer/seats/MultiplayerSlotHandler.h"

namespace engine {
class Text;
}

namespace quorrel {

class MultiplayerFriendFinder : public engine::Cloneable<MultiplayerFriendFinder> {
 public:
  static constexpr const char* kTemplatePath = "Prefabs/UI/Multiplayer/FriendFinder";
  static constexpr const char* noFriendsOnlineString = "NO FRIENDS ONLINE";
  static constexpr const char* friendAvailableString = "INVITE FRIENDS";
  static constexpr double kCheckAfterSeconds = 3;
  static constexpr const char* kFriendOfflineTitle = "FRIEND OFFLINE";
  static constexpr double kNoticeSeconds = 2;

  struct OnlineFriend {
    std::string userId;
    nlohmann::json profile;
    bool invited = false;
    engine::GameObject* view = nullptr;
  };

  // Places the finder's strip under a lobby and makes it the slots' invite source.
  static MultiplayerFriendFinder* AttachTo(engine::GameObject& lobbyRoot, MultiplayerSlotHandler& slots);

  bool allowFB = true;
  std::vector<std::string> fbFriends;
  std::vector<OnlineFriend> OnlineFriends;
  bool HasAnyOnlineFriend = false;
  std::function<void(const std::string& userId)> OnFriendDisconnected;
  std::function<void()> OnAllFriendDisconnected;
  std::function<void()> OnFriendFound;

  void FetchFriends(bool allowFbLogin);
  void FetchOnlineFriends();
  void CheckIfFriendFound();
  void OnUserStatusUpdate(const std::string& userId, int status);
  void OnUserDetailsEvent(const nlohmann::json& data);
  void OnInvitePressed();
  void OnAddFriendPressed();

  const OnlineFriend* Find(const std::string& userId) const;
  SlotInviteSource InviteSource();
  // The social login is offered at most once per run.
  static bool& fbChecked();

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void ShowNobody();
  void ShowSomebody();
  void ReplayKnownStatuses();
  engine::Routine CheckLater();

  engine::Text* friendInviteText_ = nullptr;
  // Invited from this lobby: told about when they go offline (the slots free their seat first).
  std::set<std::string> invitedHere_;
  std::vector<int> subscriptions_;
  bool started_ = false;
};

}  // namespace quorrel
