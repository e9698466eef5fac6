#pragma once
// The scratch screen: a card face with its prize under a covering layer that the player rubs off.
// The prize is drawn once the screen has faded in. The first touch on the prize area uses the card
// up and takes its price, and records the prize as owed, all in one save; more than 90 percent of
// the prize area uncovered (or Close once scratching began) pays it, once, in one save. A kill in
// between leaves the prize owed and shown again at the next start; Close before any touch spends
// nothing.
#include <optional>

#include "economy/inventory/ItemInfo.h"
#include "economy/rewards/Prize.h"
#include "shell/screens/FadingUI.h"

namespace quorrel {

class ScratchCardEffect;

class ScratchCardUnlockUI : public engine::Cloneable<ScratchCardUnlockUI, FadingUI<ScratchCardUnlockUI>> {
 public:
  static constexpr const char* kTemplatePath = "Prefabs/UI/ScratchCardUnlockUI";
  static constexpr float kRevealPercent = 90;

  static ScratchCardUnlockUI* ShowUI();
  static void RegisterComponents();
  void SetCardInfo(const ItemInfo& item);

  // The drawn prize, once drawn.
  const std::optional<Prize>& DrawnPrize() const { return prize_; }
  bool rewardRevealed = false;  // scratching on the prize has begun
  bool IsCollected() const { return collected_; }
  ScratchCardEffect* scratch = nullptr;

  ScratchCardUnlockUI() = default;
  ScratchCardUnlockUI(const ScratchCardUnlockUI& other) : Cloneable(other) {}

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::Routine DrawAfterFadeIn();
  void SetReward();
  void RewardRevealPercentage(float percent);
  bool BeginScratching();
  void CollectReward();
  void OnButton(engine::GameObject& control);

  ItemInfo item_;
  std::optional<Prize> prize_;
  std::int64_t ticket_ = 0;
  bool collected_ = false;
};

}  // namespace quorrel
