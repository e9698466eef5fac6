/*
 * ShowUI reuses or creates the screen, Awake wires its buttons and click sound, and Start puts it
 * on the screen stack, through which Close also goes.
 */
#include "shell/modes/RulesUI.h"

#include "engine/ui/Button.h"
#include "shell/modes/ModeComponents.h"
#include "shell/sound/SoundController.h"

namespace quorrel {

RulesUI* RulesUI::ShowUI() {
  // A closed or destroyed instance does not count as open.
  if (RulesUI* open = Instance(); open && !open->IsClosed() && !open->gameObject().IsDestroyed()) return open;
  RegisterModeComponents();
  return CreateScreen(kTemplatePath);
}

void RulesUI::Awake() {
  FadingUI<RulesUI>::Awake();
  engine::BindButtons(
      gameObject(),
      [this](engine::GameObject& control) {
        if (control.Name() == "Close") Close();
      },
      [](engine::GameObject&) { SoundController::ButtonClick(); });
}

void RulesUI::Start() {
  if (ScreenManager* manager = ScreenManager::Instance()) manager->AddScreen(*this);
}

void RulesUI::Close() {
  ScreenManager::Close(*this);
}

}  // namespace quorrel
