/*
 * Shows the pause screen and turns its buttons into resuming, reading the rules or leaving the
 * match. ShowUI creates the screen and, in a single-player match, sets the clock's scale to 0;
 * Close sets it back, while quitting first asks through a popup. Buttons are told apart by the
 * names of their objects.
 */
#include "shell/match/PauseUI.h"

#include <memory>
#include <utility>

#include "common/AnalyticsController.h"
#include "engine/ui/Button.h"
#include "shell/match/MatchExit.h"
#include "shell/match/MatchScreenComponents.h"
#include "shell/match/MatchScreenHooks.h"
#include "shell/screens/PopupUI.h"
#include "shell/sound/SoundController.h"
#include "table/match/GameController.h"
#include "table/match/MatchSettings.h"
#include "table/match/MatchSync.h"

namespace quorrel {

bool PauseUI::CanPause() {
  const GameController* controller = GameController::Instance();
  return controller && controller->phase != TurnPhase::Over;
}

bool PauseUI::IsSinglePlayerMatch() { return !MatchSync::Current().IsMultiplayer() && MatchSettings::Current().AllowPause; }

PauseUI* PauseUI::ShowUI() {
  // A screen that has closed or is being destroyed does not count as open, so a new pause can
  // begin while the old instance is still around.
  if (PauseUI* open = Instance(); open && !open->IsClosed() && !open->gameObject().IsDestroyed()) return open;
  if (!CanPause()) return nullptr;
  RegisterMatchScreenComponents();
  PauseUI* screen = CreateScreen(kTemplatePath);
  // Time stops only once the screen exists; a failed creation must not freeze a match that has no
  // button to resume it.
  if (screen && IsSinglePlayerMatch()) engine::CurrentDevice().GetClock().SetTimeScale(0);
  return screen;
}

void PauseUI::Awake() {
  FadingUI<PauseUI>::Awake();
  gameObject().Rect().Stretch();
  engine::BindButtons(
      gameObject(), [this](engine::GameObject& control) { OnButton(control); },
      [](engine::GameObject&) { SoundController::ButtonClick(); });
}

void PauseUI::Start() {
  if (ScreenManager* manager = ScreenManager::Instance()) manager->AddScreen(*this);
}

void PauseUI::OnButton(const engine::GameObject& control) {
  const std::string& name = control.Name();
  if (name == "Close") {
    // Game time runs again at once, without waiting for the screen to fade out.
    RestoreGameTime();
    Close();
  } else if (name == "QuitGame") {
    AskToQuit();
  } else if (name == "Rules") {
    AnalyticsController::LogEvent("RulesPressedFromPause");
    if (const auto& openRules = MatchScreenHooks::Current().openRules) openRules();
  }
}

void PauseUI::AskToQuit() {
  PopupUI* popup = PopupUI::ShowUI(PopupType::Popup);
  if (!popup) return;
  // Yes leaves at once: waiting for the question to slide away would show this screen again
  // for a moment on the way out. No closes the question as usual.
  const engine::Ref<PopupUI> question(popup);
  // Shared between the copies a std::function may make of the callback, so a second Yes finds it
  // true and returns.
  auto leaving = std::make_shared<bool>(false);
  popup->SetNonDestroyable().SetData(
      "QUIT GAME?", "You'll lose the game if you quit. Are you sure you want to quit?",
      [leaving] {
        if (std::exchange(*leaving, true)) return;
        LeaveMatch();
      },
      [question] {
        if (PopupUI* shown = question.get()) shown->DestroyAfter(0);
      });
}

void PauseUI::Close() {
  ScreenManager::Close(*this);
}

}  // namespace quorrel
