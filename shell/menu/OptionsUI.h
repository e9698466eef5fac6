#pragma once
// The options screen: buttons only, each opening another screen or a web page.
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
};

}  // namespace quorrel
