#pragma once
// The profile screen: the player's card, e-mail and shareable user id, the account actions that
// fit the sign-in state (register, log in, link the social account, sign out, delete), rename,
// the collection stores (avatars, frames, deck backs, themes, emoticons, messages), the statistics
// page and, for the administrator's e-mail, the leaderboard administration.
#include <string>

#include "engine/core/GameObject.h"
#include "shell/screens/FadingUI.h"

namespace quorrel {

class ProfileUI : public engine::Cloneable<ProfileUI, FadingUI<ProfileUI>> {
 public:
  static constexpr const char* kTemplatePath = "Prefabs/UI/Account/ProfileUI";
  static constexpr const char* kShareText = "Hi, Here is my user id for @quorrel - ";
  // The engine setting that names the administrator's e-mail (the build's own when unset).
  static constexpr const char* kAdminEmailSetting = "AdminEmail";
  // The screen the administration button opens, registered by the leaderboards.
  static constexpr const char* kLeaderboardAdminScreen = "LeaderboardAdmin";

  static ProfileUI* ShowUI();

  // Shows the profile and the buttons for the current sign-in state.
  void SetProfile();
  bool ShowsStatistics() const { return showsStats_; }
  bool IsLoading() const;

  ProfileUI() = default;
  ProfileUI(const ProfileUI& other) : Cloneable(other) {}

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void OnButton(engine::GameObject& control);
  void ShowSection(bool statistics);
  void SignOut();
  void AskToDelete();
  void Delete();
  void LinkSocial();
  void ShareUserId();
  void SetLoading(bool shown);
  void Close();

  int profileListener_ = 0;
  bool showsStats_ = false;
};

}  // namespace quorrel
