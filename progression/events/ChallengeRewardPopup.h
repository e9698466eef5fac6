#pragma once
// The popup that shows what a finished challenge paid: it drops in with a sound, and "Close"
// closes it. The payment itself is made when the popup is given the reward, so that it lands in
// the same save as the challenge's removal and nothing closes or kills it away.
#include "engine/core/Component.h"
#include "economy/rewards/ChallengeRewards.h"
#include "shell/screens/BaseUI.h"

namespace quorrel {

class ChallengeRewardPopup : public engine::Cloneable<ChallengeRewardPopup, BaseUI<ChallengeRewardPopup>> {
 public:
  static constexpr const char* kTemplatePath = "Prefabs/UI/ChallengeRewardPopup";
  static constexpr double kScaleInSeconds = 0.3;

  // A new popup in front (an open one keeps what it shows).
  static ChallengeRewardPopup* ShowUI();
  // Draws the emoticons of the reward's cards, shows everything and pays it; false (nothing paid)
  // when it has no reward element to show it in.
  bool PayFinalReward(const ChallengeRewards& earned);
  void Close();

  ChallengeRewardPopup() = default;
  ChallengeRewardPopup(const ChallengeRewardPopup& other) : Cloneable(other) {}

 protected:
  void Awake() override;
  void Start() override;
};

}  // namespace quorrel
