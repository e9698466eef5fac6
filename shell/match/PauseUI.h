#pragma once
// The pause screen: in a single-player match it stops game time (the turn steps, the turn timer
// and the computer players all wait) until it is closed; in any other match play goes on behind
// it. It offers the rules and quitting, which loses the match.
#include "shell/screens/FadingUI.h"

namespace quorrel {

class PauseUI : public engine::Cloneable<PauseUI, FadingUI<PauseUI>> {
 public:
  static constexpr const char* kTemplatePath = "Prefabs/UI/PauseUI";

  // Opens the pause screen unless one is open (then that one) or the match is already decided
  // (then none: a pause opened then would outlive the match).
  static PauseUI* ShowUI();
  // A match is running at the table and not yet decided.
  static bool CanPause();
  // Not online and the match's settings allow pausing.
  static bool IsSinglePlayerMatch();

  PauseUI() = default;
  PauseUI(const PauseUI& other) : engine::Cloneable<PauseUI, FadingUI<PauseUI>>(other) {}

 protected:
  void Awake() override;
  void Start() override;

 private:
  void OnButton(const engine::GameObject& control);
  void AskToQuit();
  void Close();
};

}  // namespace quorrel
