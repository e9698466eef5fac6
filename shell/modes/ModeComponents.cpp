/*
 * Adds the mode screens' component classes to the template registry by name, after the shared
 * screen components, under a static once flag, so the first caller does the work and concurrent
 * callers wait for it.
 */
#include "shell/modes/ModeComponents.h"

#include <mutex>

#include "engine/ui/TemplateComponents.h"
#include "shell/modes/GameModeSelectionUI.h"
#include "shell/modes/RulesUI.h"
#include "shell/modes/ToggleGroupExtended.h"
#include "shell/screens/ScreenComponents.h"

namespace quorrel {

void RegisterModeComponents() {
  static std::once_flag once;
  std::call_once(once, [] {
    RegisterScreenComponents();
    using engine::TemplateComponents;
    TemplateComponents::Register<GameModeSelectionUI>("GameModeSelectionUI");
    TemplateComponents::Register<RulesUI>("RulesUI");
    TemplateComponents::Register<ToggleGroupExtended>("ToggleGroupExtended");
  });
}

}  // namespace quorrel
