#pragma once
// The profile screen: the player's card, e-mail and shareable user id, the account actions that
// fit the sign-in state (register, log in, link the social account, sign out, delete), rename,
// the collection stores (avatars, frames, deck backs, themes, emoticons, messages), the statistics
// page and, for the account the server names administrator, the leaderboard administration.
#include <string>

#include "engine/core/GameObject.h"
#include "shell/screens/FadingUI.h"

namespace quorrel {

class ProfileUI : public engine::Cloneable<ProfileUI, FadingUI<ProfileUI>> {
 public:
  static constexpr const char* kTemplatePath = "Prefabs/UI/Account/ProfileUI";
  static constexpr const char* kShareText = "Hi, Here is my user id for @quorrel - ";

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
  // The administration button waits for the server's word on the signed-in account.
  void AskWhetherAdministrator(const std::string& uid);
  void SetLoading(bool shown);
  void Close();

  int profileListener_ = 0;
  bool showsStats_ = false;
  std::string adminAskedFor_;  // the account asked about; empty when signed out
  bool administrator_ = false;
};

}  // namespace quorrel
