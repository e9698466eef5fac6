/*
 * Binds three template names to the match screen classes that stand behind them, after the screen
 * framework has bound its own.
 */
#include "shell/match/MatchScreenComponents.h"

#include <mutex>

#include "engine/ui/TemplateComponents.h"
#include "shell/match/GameOverUI.h"
#include "shell/match/HudUI.h"
#include "shell/match/PauseUI.h"
#include "shell/screens/ScreenComponents.h"

namespace quorrel {

void RegisterMatchScreenComponents() {
  RegisterScreenComponents();
  static std::once_flag once;
  // The flag covers these three only; the framework's registration above runs on each call.
  std::call_once(once, [] {
    engine::TemplateComponents::Register<HudUI>("HudUI");
    engine::TemplateComponents::Register<PauseUI>("PauseUI");
    engine::TemplateComponents::Register<GameOverUI>("GameOverUI");
  });
}

}  // namespace quorrel
