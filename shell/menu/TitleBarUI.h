#pragma once
// The bar at the top of the menu: the player's profile, which follows every profile update (a
// rename shows at once), and the three currency counters, which count to the wallet's amounts
// whenever they change. Hidden while a match scene loads.
#include <cstdint>

#include "shell/screens/BaseUI.h"
#include "shell/screens/CountAnimation.h"

namespace quorrel {

class TitleBarUI : public engine::Cloneable<TitleBarUI, BaseUI<TitleBarUI>> {
 public:
  static constexpr const char* kTemplatePath = "Prefabs/UI/TitleBarUI";
  static constexpr const char* kProfileIconPressedKey = "ProfileIconPressed";

  // Elements found by name: "TopBar" and in it "Profile" (with "EditProfileIcon") and the
  // "Coins", "Cash" and "Rupees" buttons, each with its counting "Amount" label.
  engine::GameObject* topBar = nullptr;
  engine::GameObject* profile = nullptr;
  engine::GameObject* editProfileIcon = nullptr;
  CountAnimation* coinAnimator = nullptr;
  CountAnimation* cashAnimator = nullptr;
  CountAnimation* rupeeAnimator = nullptr;
  // The amounts last shown; -1 until the first frame.
  std::int32_t cash = -1;
  std::int32_t coins = -1;
  std::int32_t rupees = -1;

  // Creates the title bar under "CanvasUIRoot" if needed and activates it.
  static TitleBarUI* ShowUI();

  TitleBarUI() = default;
  TitleBarUI(const TitleBarUI& other) : engine::Cloneable<TitleBarUI, BaseUI<TitleBarUI>>(other) {}

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void OnButton(const engine::GameObject& control);
  void MoveBelowSafeAreaTop();
  void FollowWallet(bool animate);
  void FollowProfile();

  int profileListener_ = 0;
};

}  // namespace quorrel
