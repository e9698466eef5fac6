#pragma once
// The rules of the game: static text of its template, and a "Close" button.
#include "shell/screens/FadingUI.h"

namespace quorrel {

class RulesUI : public engine::Cloneable<RulesUI, FadingUI<RulesUI>> {
 public:
  static constexpr const char* kTemplatePath = "Prefabs/UI/RulesUI";

  // Opens the rules screen, or returns the one already open; none when its template is missing.
  static RulesUI* ShowUI();

  RulesUI() = default;
  RulesUI(const RulesUI& other) : engine::Cloneable<RulesUI, FadingUI<RulesUI>>(other) {}

 protected:
  void Awake() override;
  void Start() override;

 private:
  void Close();
};

}  // namespace quorrel
