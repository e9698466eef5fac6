#pragma once
// Where the player gets more of a currency: the balance, and "Watch" for the advert mini game in
// that currency. Every "NOT ENOUGH ..." question's Yes opens it.
#include "common/Enums.h"
#include "shell/screens/FadingUI.h"

namespace quorrel {

class CurrencyScreenUI : public engine::Cloneable<CurrencyScreenUI, FadingUI<CurrencyScreenUI>> {
 public:
  static constexpr const char* kTemplatePath = "Prefabs/UI/CurrencyScreenUI";

  // Cash, Coins or Rupees; anything else shows cash.
  static CurrencyScreenUI* ShowUI(CurrencyType currency);

  CurrencyType currency = CurrencyType::Cash;

  CurrencyScreenUI() = default;
  CurrencyScreenUI(const CurrencyScreenUI& other) : Cloneable(other) {}

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void Show(CurrencyType shown);
  void OnButton(engine::GameObject& control);
  std::int32_t shownBalance_ = -1;
};

}  // namespace quorrel
