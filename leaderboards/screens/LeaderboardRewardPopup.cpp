/*
 * Shows the reward for a finished board and sees that it is paid once. SetRewardRank must follow
 * ShowUI, as it stores the rank and board that both the view and the payment use. Closing,
 * destruction and going to the background all lead to Collect, where paid_ lets only the first
 * through. The destroy callback runs last, when the reward has been paid.
 */
#include "leaderboards/screens/LeaderboardRewardPopup.h"

#include "accounts/profile/ProfileHandler.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "leaderboards/rewards/LeaderboardRewards.h"
#include "leaderboards/screens/LeaderboardComponents.h"
#include "leaderboards/screens/LeaderboardRows.h"
#include "leaderboards/store/CloudLeaderboardHandler.h"
#include "remote_content/localization/LocalizationController.h"
#include "shell/sound/SoundController.h"

namespace quorrel {

LeaderboardRewardPopup* LeaderboardRewardPopup::ShowUI() {
  RegisterLeaderboardComponents();
  return CreateScreen(kTemplatePath);
}

// The board name is localized by itself first and then placed into the localized sentence; the
// rank is wrapped in a colour tag.
std::string LeaderboardRewardPopup::Description(LeaderboardType board, std::int32_t rank) {
  return Localized("Hurray! Here is your {0} Leaderboard reward for rank {1}.",
                   {Localized(LeaderboardName(static_cast<std::int32_t>(board))), "<color=#E2CF71>" + std::to_string(rank) + "</color>"});
}

void LeaderboardRewardPopup::Awake() {
  FadingUI<LeaderboardRewardPopup>::Awake();
  engine::BindButtons(
      gameObject(),
      [this](engine::GameObject& control) {
        if (control.Name() == "Close") Close();
      },
      [](engine::GameObject&) { SoundController::ButtonClick(); });
}

void LeaderboardRewardPopup::Start() {
  SoundController::PlaySound("ItemDrop");
  if (engine::GameObject* panel = gameObject().Find("Panel")) {
    engine::TweenOptions options;
    // The panel grows from nothing to its own size in 0.3 s, and does so even while game time is
    // stopped.
    options.scale = engine::Vec3{0, 0, 0};
    options.time = 0.3;
    options.easetype = engine::EaseType::EaseOutExpo;
    options.ignoretimescale = true;
    options.islocal = true;
    (void)engine::Tween::ScaleFrom(*panel, options);
  }
  if (ScreenManager* manager = ScreenManager::Instance()) manager->AddScreen(*this);
}

void LeaderboardRewardPopup::SetRewardRank(std::int32_t rank, LeaderboardType board) {
  rank_ = rank;
  board_ = board;
  if (engine::GameObject* description = gameObject().Find("Panel/Description")) {
    if (auto* text = description->GetComponent<engine::Text>()) text->text = Description(board, rank);
  }
  // The view and Collect both go through RewardFor with the same board size, so the amounts shown
  // are the amounts paid.
  if (engine::GameObject* reward = gameObject().Find("Panel/Reward")) SetRewardView(*reward, rank, board);
}

// Before SetRewardRank the rank is 0, which earns nothing but still sets paid_.
void LeaderboardRewardPopup::Collect() {
  if (paid_) return;
  // Set before paying, so a call arriving during the payment does not pay again.
  paid_ = true;
  CollectReward(RewardFor(rank_, board_, CloudLeaderboardHandler::MaxPlayers()));
}

void LeaderboardRewardPopup::OnApplicationPause(bool paused) {
  if (!paused || paid_) return;
  Collect();
  // CollectReward does not save, and the app may be killed in the background, so the profile is
  // saved right away.
  if (ProfileHandler* profile = ProfileHandler::Instance()) (void)profile->SaveProfile();
}

void LeaderboardRewardPopup::Close() {
  Collect();
  ScreenManager::Close(*this);
}

void LeaderboardRewardPopup::OnDestroy() {
  // Covers a popup removed without Close; after Close it does nothing.
  Collect();
  FadingUI<LeaderboardRewardPopup>::OnDestroy();
  if (auto callback = std::move(onDestroy_)) callback();
}

}  // namespace quorrel
