#pragma once
// The table's profiles: every seat's avatar, frame, name and level. Online they follow the
// match's seat list; against the computer they are the player and three made-up bots (or the
// guests an empty online search showed), kept between matches until Reset.
//
// Seats 1 to 3 of an online match offer an add-friend button for a human who is not a friend yet;
// the buttons stay hidden while no friends list is installed (GamePlayProfileHooks).
#include <array>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "multiplayer/profiles/SeatProfilesView.h"
#include "table/match/OnlinePlayerData.h"

namespace quorrel {

// The friends list the add-friend buttons read and extend; both empty: no buttons.
struct GamePlayProfileHooks {
  std::function<std::vector<std::string>()> friends;
  // Adds the user to the friends list and saves it; tells the live chat the player is online.
  std::function<void(const std::string& userId)> addFriend;

  static GamePlayProfileHooks& Current();
};

class GamePlayProfileHandler : public engine::Cloneable<GamePlayProfileHandler> {
 public:
  static constexpr std::size_t kMaxFriends = 50;
  static constexpr double kAddedMessageSeconds = 3;

  // The four profiles the table shows, by seat; empty until a match made them.
  static std::vector<nlohmann::json>& Profiles();
  static void Reset() { Profiles().clear(); }
  // The player's own profile and three made-up guests (an online search that found nobody), or bots.
  static void GenerateGuestProfiles();
  static void GenerateBotProfiles();

  void SetProfiles(const std::vector<OnlinePlayerData>& onlinePlayers);
  // index 0 to 2 for seats 1 to 3.
  void OnAddFriendPressed(int index);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  struct FriendControls {
    engine::GameObject* button = nullptr;
    engine::GameObject* added = nullptr;
    std::string userId;
  };
  void MakeSeatControls(engine::GameObject& table);
  engine::Routine HideAddedLater(int index);

  SeatProfilesView seats_;
  std::array<FriendControls, 3> friendControls_{};
};

}  // namespace quorrel
