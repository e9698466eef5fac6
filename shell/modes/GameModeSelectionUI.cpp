/*
 * Shows the choice of rule and team form, then writes it to the match settings when the player
 * presses Play. Awake finds the groups and connects the handlers, and Start puts the screen on the
 * stack and preselects the defaults. Play and Close both end in the same closing step, after which
 * further presses are ignored. A form without a team group is played solo.
 */
#include "shell/modes/GameModeSelectionUI.h"

#include "engine/ui/Button.h"
#include "remote_content/localization/LocalizationSetter.h"
#include "shell/modes/ModeComponents.h"
#include "shell/sound/SoundController.h"
#include "table/match/MatchSettings.h"

namespace quorrel {

namespace {
// Held per device, so a changed default lasts from one opening of the screen to the next.
struct DefaultGameModeSetting {
  std::int32_t value = GameModeSelectionUI::kClassic;
};

ToggleGroupExtended* GroupAt(engine::GameObject& root, std::string_view name) {
  engine::GameObject* group = root.FindDeep(name);
  return group ? group->GetComponent<ToggleGroupExtended>() : nullptr;
}
}  // namespace

std::int32_t& GameModeSelectionUI::DefaultGameMode() {
  return engine::Device::Current().Static<DefaultGameModeSetting>().value;
}

std::string GameModeSelectionUI::TemplatePath(ModeType type) {
  return "Prefabs/UI/GameModeSelectionUI_" + std::string(ToString(type));
}

GameModeSelectionUI* GameModeSelectionUI::ShowUI(ModeType type) {
  RegisterModeComponents();
  return CreateScreen(TemplatePath(type));
}

void GameModeSelectionUI::Awake() {
  FadingUI<GameModeSelectionUI>::Awake();
  engine::GameObject& root = gameObject();
  modeGroup = GroupAt(root, "ModeGroup");
  teamGroup = GroupAt(root, "TeamGroup");
  if (engine::GameObject* hint = root.FindDeep("RuleHint")) ruleHint = hint->GetComponent<engine::Text>();
  if (modeGroup) modeGroup->OnToggleChange = [this](int index) { ShowRuleHint(index); };
  engine::BindButtons(
      root, [this](engine::GameObject& control) { OnButton(control); },
      [](engine::GameObject&) { SoundController::ButtonClick(); });
}

void GameModeSelectionUI::Start() {
  if (ScreenManager* manager = ScreenManager::Instance()) manager->AddScreen(*this);
  if (modeGroup) modeGroup->SetActive(DefaultGameMode());
  if (teamGroup) teamGroup->SetActive(kSolo);
  // The hint is set directly, so it is right even if preselecting a toggle reports no change. A
  // default of 2 matches no toggle and shows the classic hint, in line with what Play stores.
  ShowRuleHint(DefaultGameMode());
}

void GameModeSelectionUI::ShowRuleHint(int modeIndex) {
  // Any index but the wild rule's plays as classic.
  if (ruleHint) SetLocalizedText(*ruleHint, modeIndex == kWildRule ? kWildHint : kClassicHint);
}

void GameModeSelectionUI::OnButton(const engine::GameObject& control) {
  if (closing_) return;
  if (control.Name() == "Play") {
    Play();
  } else if (control.Name() == "Close") {
    Close();
  }
}

// The settings are written before the callback runs, so a match started by it already sees the
// choice. With no rule switched on, GetActive gives 0, which is not kWildRule, so the match is
// classic.
void GameModeSelectionUI::Play() {
  MatchSettings& settings = MatchSettings::Current();
  settings.IsWildCardEnabled = modeGroup && modeGroup->GetActive() == kWildRule;
  settings.Is2v2 = teamGroup && teamGroup->GetActive() == kTwoAgainstTwo;  // no choice shown = solo
  if (onPlayCallback) {
    const auto callback = onPlayCallback;  // the action may open another screen over this one
    callback();
  }
  Close();
}

void GameModeSelectionUI::Close() {
  // Set before the fade begins: the buttons can still be tapped while the screen fades out, and a
  // second Play would run the callback again.
  closing_ = true;
  ScreenManager::Close(*this);
}

}  // namespace quorrel
