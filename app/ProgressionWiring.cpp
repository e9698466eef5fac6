#include "app/PlayerWiring.h"

#include <utility>

#include "accounts/screens/StatsUI.h"
#include "engine/core/Device.h"
#include "progression/events/EventCatalogue.h"
#include "progression/events/ChallengeLauncher.h"
#include "progression/events/EventsUI.h"
#include "progression/tasks/DailyTaskController.h"
#include "progression/tasks/DailyTasksUI.h"
#include "remote_content/localization/LocalizationController.h"
#include "shell/menu/MenuHooks.h"
#include "shell/menu/ScreenOpeners.h"

namespace quorrel {

void InstallProgressionHooks(engine::Device& device) {
  engine::DeviceScope scope(device);
  ScreenOpeners& openers = ScreenOpeners::Current();
  openers.Register(ScreenOpeners::kDailyTasks, [](const ScreenRequest&) { (void)DailyTasksUI::ShowUI(); });
  openers.Register(ScreenOpeners::kEvents, [](const ScreenRequest&) { (void)EventsUI::ShowUI(); });
  // The statistics page names its challenge rows by the catalogue, in the language in force.
  StatsUI::SetChallengeTitleSource([](int id) {
    const ChallengeInfo* challenge = CatalogueChallenge(id);
    return challenge ? Localized(challenge->Title) : std::string();
  });
  MenuHooks& hooks = MenuHooks::Current();
  hooks.isDailyTaskCompleted = DailyTaskController::IsAnyTaskCompleted;
  hooks.evaluateEventChallenge = CheckForChallenge;
  hooks.playInvitedChallenge = PlayInvitedChallenge;
  // The day's tasks are drawn after the bonus and the gift are re-armed.
  hooks.onNewDay = [earlier = std::move(hooks.onNewDay)] {
    if (earlier) earlier();
    if (DailyTaskController* tasks = DailyTaskController::Instance()) tasks->GenerateTodayTasks();
  };
}

}  // namespace quorrel
