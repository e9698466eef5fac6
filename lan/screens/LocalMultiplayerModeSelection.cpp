/*
 * Offers hosting or joining a room by button name and closes once a choice is made. Start
 * registers the screen with the ScreenManager, and OnButtonPressed picks the branch. For hosting,
 * the room screen is opened later, by the play callback given to the rules screen, which also
 * switches the match settings to LAN without pause.
 */
#include "lan/screens/LocalMultiplayerModeSelection.h"

#include "engine/ui/Button.h"
#include "lan/screens/LocalMultiplayerRoomHost.h"
#include "lan/screens/LocalMultiplayerRoomSearch.h"
#include "shell/modes/GameModeSelectionUI.h"
#include "shell/sound/SoundController.h"
#include "table/match/MatchSettings.h"

namespace quorrel {

LocalMultiplayerModeSelection* LocalMultiplayerModeSelection::ShowUI() { return CreateScreen(kTemplatePath); }

void LocalMultiplayerModeSelection::Awake() {
  FadingUI<LocalMultiplayerModeSelection>::Awake();
  gameObject().Rect().Stretch();
  engine::BindButtons(
      gameObject(), [this](const engine::GameObject& control) { OnButtonPressed(control); },
      [](engine::GameObject&) { SoundController::ButtonClick(); });
}

void LocalMultiplayerModeSelection::Start() {
  if (ScreenManager* manager = ScreenManager::Instance()) manager->AddScreen(*this);
}

void LocalMultiplayerModeSelection::OnButtonPressed(const engine::GameObject& control) {
  if (closing_) return;
  const std::string& name = control.Name();
  // The play callback takes this copy because it runs after Close was called here, when the
  // screen's own member may no longer exist.
  const std::function<void()> confirm = confirmCallback_;
  if (name == "Host") {
    if (GameModeSelectionUI* rules = GameModeSelectionUI::ShowUI(ModeType::AllType)) {
      rules->onPlayCallback = [confirm] {
        MatchSettings& settings = MatchSettings::Current();
        settings.Mode = GameMode::LAN;
        settings.AllowPause = false;
        if (LocalMultiplayerRoomHost* room = LocalMultiplayerRoomHost::ShowUI()) room->SetConfirmCallBack(confirm);
      };
    }
    Close();
  } else if (name == "Join") {
    LocalMultiplayerRoomSearch::ShowUI();
    Close();
  } else if (name == "Close") {
    Close();
  }
}

void LocalMultiplayerModeSelection::Close() {
  // Set before the close request, so further presses are dropped by the check in OnButtonPressed.
  closing_ = true;
  ScreenManager::Close(*this);
}

}  // namespace quorrel
