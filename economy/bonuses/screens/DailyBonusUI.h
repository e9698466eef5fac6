#pragma once
// The seven-day bonus: a card per day of the cycle, the days before today "COLLECTED", the days
// after "WAIT FOR IT", and today "COLLECT" until it is collected. Collecting pays today's reward
// once (DailyRewards). Closing opens the lucky wheel while the day's free spin is unused.
#include <cstdint>

#include "shell/screens/FadingUI.h"

namespace quorrel {

class DailyBonusUI : public engine::Cloneable<DailyBonusUI, FadingUI<DailyBonusUI>> {
 public:
  static constexpr const char* kTemplatePath = "Prefabs/UI/DailyBonusUI";

  // A new screen each time.
  static DailyBonusUI* ShowUI();
  // Shows the cycle as it stands (on a new day the menu has already moved today's index on).
  void TodayReward();

  DailyBonusUI() = default;
  DailyBonusUI(const DailyBonusUI& other) : Cloneable(other) {}

 protected:
  void Awake() override;
  void Start() override;

 private:
  void OnButton(engine::GameObject& control);
};

}  // namespace quorrel
