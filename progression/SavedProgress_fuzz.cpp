// Feeds arbitrary bytes, as a stored or downloaded profile map, to the daily tasks and the events:
// each must load without crashing into a state the game can hold (at most four distinct tasks of
// the pool; joined challenges of the catalogue with counts within their ends), and what it then
// saves must load back to the same saved form.
#include <cstdint>
#include <set>
#include <string_view>

#include "accounts/profile/UserData.h"
#include "engine/core/World.h"
#include "engine/testing/FuzzDevice.h"
#include "progression/events/EventCatalogue.h"
#include "progression/events/EventsHandler.h"
#include "progression/tasks/DailyTaskController.h"

namespace {

using engine::Require;

struct Phone {
  engine::FuzzDevice fuzz{"progress"};
  engine::GameObject& services = fuzz.device().GetWorld().Create("Services");
  quorrel::DailyTaskController& tasks = services.AddComponent<quorrel::DailyTaskController>();
  quorrel::EventsHandler& events = services.AddComponent<quorrel::EventsHandler>();
};

void CheckTasks(quorrel::DailyTaskController& tasks, const quorrel::UserData& data) {
  tasks.SetTasksData(&data);
  Require(tasks.tasks.size() <= quorrel::DailyTaskController::kTasksPerDay);
  std::set<const quorrel::DailyTask*> distinct(tasks.tasks.begin(), tasks.tasks.end());
  Require(distinct.size() == tasks.tasks.size());
  for (const quorrel::DailyTask* task : tasks.tasks) Require(task == tasks.Find(task->Id) && task->Progress >= 0);
  const quorrel::UserData saved = tasks.GetTasksData();
  tasks.SetTasksData(&saved);
  Require(tasks.GetTasksData() == saved);
}

void CheckEvents(quorrel::EventsHandler& events, const quorrel::UserData& data) {
  events.SetEventsData(&data);
  for (const auto& [id, info] : events.challenges) {
    Require(quorrel::CatalogueChallenge(id) != nullptr && info.Id == id);
    Require(info.Wins >= 0 && info.Wins <= info.TargetWin && info.Loses >= 0 && info.Loses <= info.MaxLoses);
  }
  Require(!quorrel::EventsHandler::IsPlaying() || events.ActiveChallenge() != nullptr);
  const quorrel::UserData saved = events.GetEventsData();
  events.SetEventsData(&saved);
  Require(events.GetEventsData() == saved);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  static Phone phone;
  auto parsed = quorrel::ParseMap(std::string_view(reinterpret_cast<const char*>(bytes), size));
  if (!parsed) return 0;
  CheckTasks(phone.tasks, parsed.value());
  CheckEvents(phone.events, parsed.value());
  return 0;
}
