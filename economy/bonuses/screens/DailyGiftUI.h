#pragma once
// The daily gift: three scratch cards (legendary, golden, silver), 500 coins and 5000 cash once a
// server day. The button reads "COLLECT" while the gift waits, "COLLECTED" after, "WAIT FOR IT"
// before the day's gift is armed.
#include "shell/screens/FadingUI.h"

namespace quorrel {

class DailyGiftUI : public engine::Cloneable<DailyGiftUI, FadingUI<DailyGiftUI>> {
 public:
  static constexpr const char* kTemplatePath = "Prefabs/UI/DailyGiftUI";

  static DailyGiftUI* ShowUI();

  DailyGiftUI() = default;
  DailyGiftUI(const DailyGiftUI& other) : Cloneable(other) {}

 protected:
  void Awake() override;
  void Start() override;

 private:
  void Refresh();
  void OnButton(engine::GameObject& control);
};

}  // namespace quorrel
