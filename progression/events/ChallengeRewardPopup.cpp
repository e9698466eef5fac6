/*
 * Shows a challenge's reward in a screen of its own and pays it out through the reward element in
 * its panel. ShowUI creates the screen, Awake prepares its transparency and buttons, and Start
 * plays the entrance. PayFinalReward is a separate call for the opener, who must check its result
 * before treating the reward as paid.
 */
#include "progression/events/ChallengeRewardPopup.h"

#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "progression/ProgressionComponents.h"
#include "economy/rewards/RewardElementUI.h"
#include "progression/RewardSlot.h"
#include "shell/screens/ScreenManager.h"
#include "shell/sound/SoundController.h"

namespace quorrel {

ChallengeRewardPopup* ChallengeRewardPopup::ShowUI() {
  RegisterProgressionComponents();
  return CreateScreen(kTemplatePath);
}

void ChallengeRewardPopup::Awake() {
  gameObject().Rect().Stretch();
  // Added at alpha 0 so that nothing flashes up before Start fades the popup in; a group the
  // template already has keeps its own alpha.
  if (!gameObject().GetComponent<engine::CanvasGroup>()) gameObject().AddComponent<engine::CanvasGroup>().alpha = 0;
  engine::BindButtons(
      gameObject(),
      [this](engine::GameObject& control) {
        if (control.Name() == "Close") Close();
      },
      [](engine::GameObject&) { SoundController::ButtonClick(); });
}

void ChallengeRewardPopup::Start() {
  SoundController::PlaySound("ItemDrop");
  if (engine::GameObject* panel = gameObject().Find("Panel")) {
    engine::TweenOptions options;
    // The panel grows from nothing in x and y to its own size; z stays 1.
    options.scale = engine::Vec3{0, 0, 1};
    options.time = kScaleInSeconds;
    options.easetype = engine::EaseType::EaseOutExpo;
    // The entrance plays at its normal speed even when the game's time scale is changed.
    options.ignoretimescale = true;
    (void)engine::Tween::ScaleFrom(*panel, options);
  }
  StartRoutine(ScreenManager::FadeScreen(gameObject().GetComponent<engine::CanvasGroup>(), 0, 1));
}

bool ChallengeRewardPopup::PayFinalReward(const ChallengeRewards& earned) {
  engine::GameObject* slot = gameObject().Find("Panel/Reward");
  RewardElementUI* element = slot ? RewardElementIn(*slot) : nullptr;
  // Leaving here, before the element is given anything, is what lets the caller keep the challenge
  // for another try.
  if (!element) return false;
  element->SetFinalReward(earned);
  return element->CollectReward();
}

void ChallengeRewardPopup::Close() { gameObject().GetWorld().Destroy(&gameObject()); }

}  // namespace quorrel
