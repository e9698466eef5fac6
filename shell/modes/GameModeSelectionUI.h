#pragma once
// The choice of rule variant (classic, or the wild rule for deuces) and, in the full form, solo or
// two against two, made before every match. "Play" stores the choice in the match settings, runs
// the opener's play action and closes; "Close" closes and changes nothing.
//
//   GameModeSelectionUI* modes = GameModeSelectionUI::ShowUI(ModeType::GameTypeOnly);
//   if (modes) modes->onPlayCallback = [] { ... };
#include <cstdint>
#include <functional>
#include <string>

#include "common/Enums.h"
#include "engine/ui/Text.h"
#include "shell/modes/ToggleGroupExtended.h"
#include "shell/screens/FadingUI.h"

namespace quorrel {

class GameModeSelectionUI : public engine::Cloneable<GameModeSelectionUI, FadingUI<GameModeSelectionUI>> {
 public:
  static constexpr int kClassic = 0;
  static constexpr int kWildRule = 1;
  static constexpr int kSolo = 0;
  static constexpr int kTwoAgainstTwo = 1;
  // What the hint under the rule choice says for each rule.
  static constexpr const char* kClassicHint = "Classic pairs: every card pairs with one of the same face.";
  static constexpr const char* kWildHint = "Wild deuces: every 2 counts as any face.";

  // Elements found by name: "ModeGroup", "RuleHint", and "TeamGroup" where the form offers it.
  ToggleGroupExtended* modeGroup = nullptr;
  ToggleGroupExtended* teamGroup = nullptr;
  engine::Text* ruleHint = nullptr;  // describes the rule chosen
  std::function<void()> onPlayCallback;

  // The rule variant preselected when the screen opens (set from the remote configuration).
  static std::int32_t& DefaultGameMode();

  // Opens the screen of that kind under "CanvasUIRoot"; none when its template is missing (logged).
  static GameModeSelectionUI* ShowUI(ModeType type);
  static std::string TemplatePath(ModeType type);

  GameModeSelectionUI() = default;
  GameModeSelectionUI(const GameModeSelectionUI& other)
      : engine::Cloneable<GameModeSelectionUI, FadingUI<GameModeSelectionUI>>(other) {}

 protected:
  void Awake() override;
  void Start() override;

 private:
  void OnButton(const engine::GameObject& control);
  void Play();
  void Close();
  void ShowRuleHint(int modeIndex);

  bool closing_ = false;  // the choice is made once
};

}  // namespace quorrel
