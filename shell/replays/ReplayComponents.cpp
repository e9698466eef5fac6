/*
 * Registers the replay list and the replay controls once, however many callers ask, with the
 * shared screen components first; both ShowUI methods call it before they place their templates.
 */
#include "shell/replays/ReplayComponents.h"

#include <mutex>

#include "engine/ui/TemplateComponents.h"
#include "shell/replays/ReplayControlsUI.h"
#include "shell/replays/ReplaysUI.h"
#include "shell/screens/ScreenComponents.h"

namespace quorrel {

void RegisterReplayComponents() {
  static std::once_flag once;
  std::call_once(once, [] {
    RegisterScreenComponents();
    engine::TemplateComponents::Register<ReplaysUI>("ReplaysUI");
    engine::TemplateComponents::Register<ReplayControlsUI>("ReplayControlsUI");
  });
}

}  // namespace quorrel
