/*
 * Adds the task and event handlers first and then the reporter, which finds them through their
 * instances whenever something is reported.
 */
#include "progression/ProgressionServices.h"

#include "engine/core/GameObject.h"
#include "progression/ProgressReporter.h"
#include "progression/events/EventsHandler.h"
#include "progression/tasks/DailyTaskController.h"

namespace quorrel {

void AddProgression(engine::GameObject& services) {
  services.AddComponent<DailyTaskController>();
  services.AddComponent<EventsHandler>();
  services.AddComponent<ProgressReporter>();
}

}  // namespace quorrel
