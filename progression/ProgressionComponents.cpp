/*
 * Binds each screen component of the tasks and events to a text name in the template registry.
 */
#include "progression/ProgressionComponents.h"

#include "engine/ui/TemplateComponents.h"
#include "progression/events/ChallengeRewardPopup.h"
#include "progression/events/ChallengeUI.h"
#include "progression/events/EventChallengeElementUI.h"
#include "progression/events/EventsUI.h"
#include "progression/tasks/DailyTaskElementUI.h"
#include "progression/tasks/DailyTasksUI.h"

namespace quorrel {

void RegisterProgressionComponents() {
  using engine::TemplateComponents;
  // The string is the key templates use, separate from the C++ type: renaming a class leaves
  // templates working only as long as its string here stays the same.
  TemplateComponents::Register<DailyTasksUI>("DailyTasksUI");
  TemplateComponents::Register<DailyTaskElementUI>("DailyTaskElementUI");
  TemplateComponents::Register<EventsUI>("EventsUI");
  TemplateComponents::Register<EventChallengeElementUI>("EventChallengeElementUI");
  TemplateComponents::Register<ChallengeUI>("ChallengeUI");
  TemplateComponents::Register<ChallengeRewardPopup>("ChallengeRewardPopup");
}

}  // namespace quorrel
