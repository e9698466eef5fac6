#pragma once
// The list a host picks an online friend from for a free slot of the lobby. A friend invited
// already shows the invite button off; picking one closes the list and hands the id back.
#include <functional>
#include <string>
#include <vector>

#include "shell/screens/BaseUI.h"
#include "social/friends/MultiplayerFriendFinder.h"

namespace quorrel {

class InviteFriendUI : public engine::Cloneable<InviteFriendUI, BaseUI<InviteFriendUI>> {
 public:
  static constexpr const char* kTemplatePath = "Prefabs/UI/Multiplayer/InviteFriend";

  static InviteFriendUI* ShowUI();

  InviteFriendUI() = default;
  InviteFriendUI(const InviteFriendUI& other) : engine::Cloneable<InviteFriendUI, BaseUI<InviteFriendUI>>(other) {}

  std::function<void(const std::string& userId)> onFriendSelectCallback;

  void SetData(const std::vector<MultiplayerFriendFinder::OnlineFriend>& friends,
               std::function<void(const std::string& userId)> callback);
  void OnProfileSelected(const std::string& userId);
  void OnClosePressed();

 protected:
  void Awake() override;

 private:
  bool closing_ = false;
};

}  // namespace quorrel
