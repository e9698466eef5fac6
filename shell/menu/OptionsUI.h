#pragma once
// The options screen: buttons opening other screens or web pages, and the language switch.
#include "shell/screens/FadingUI.h"

namespace quorrel {

class OptionsUI : public engine::Cloneable<OptionsUI, FadingUI<OptionsUI>> {
 public:
  static constexpr const char* kTemplatePath = "Prefabs/UI/OptionsUI";

  // Opens the options screen unless it is already open; returns the open one.
  static OptionsUI* ShowUI();

  OptionsUI() = default;
  OptionsUI(const OptionsUI& other) : engine::Cloneable<OptionsUI, FadingUI<OptionsUI>>(other) {}

 protected:
  void Awake() override;
  void Start() override;

 private:
  void OnButton(const engine::GameObject& control);
  void Close();
  // The button at the title shows the language in force; a press moves to the next shipped one.
  void ShowLanguage();
  void SwitchLanguage();
};

}  // namespace quorrel
