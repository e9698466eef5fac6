/*
 * Keeps a single screen whose cloned rows follow the day's task list. ShowUI registers the
 * components before it creates the screen from its template; Awake then wires the close button,
 * and Start hands the screen to the manager and builds the first rows. From then on Update
 * compares the controller's list with shown_ and rebuilds when they differ. BuildRows fills shown_
 * and rows_ together, so equal indexes belong to the same task.
 */
#include "progression/tasks/DailyTasksUI.h"

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "progression/ProgressionComponents.h"
#include "progression/tasks/DailyTaskController.h"
#include "progression/tasks/DailyTaskElementUI.h"
#include "shell/sound/SoundController.h"

namespace quorrel {

DailyTasksUI* DailyTasksUI::ShowUI() {
  if (DailyTasksUI* open = Instance(); open && !open->IsClosed() && !open->gameObject().IsDestroyed()) return open;
  RegisterProgressionComponents();
  return CreateScreen(kTemplatePath);
}

void DailyTasksUI::Awake() {
  FadingUI<DailyTasksUI>::Awake();
  gameObject().Rect().Stretch();
  if (engine::GameObject* close = gameObject().Find("Panel/Close")) {
    if (auto* button = close->GetComponent<engine::Button>()) {
      button->AddPressDownListener([] { SoundController::ButtonClick(); });
      button->AddClickListener([this] { Close(); });
    }
  }
}

void DailyTasksUI::Start() {
  if (ScreenManager* manager = ScreenManager::Instance()) manager->AddScreen(*this);
  else if (canvasGroup) canvasGroup->alpha = 1;  // no stack to fade it in
  DailyTaskController::SetAnyTaskCompleted(false);
  BuildRows();
}

void DailyTasksUI::Update() {
  DailyTaskController* tasks = DailyTaskController::Instance();
  if (!tasks) return;
  const auto& today = tasks->GetTodayTasks();
  // Compared by task pointer and position: [a, b] turning into [b, a] rebuilds the rows, while a
  // change inside the same task object does not.
  if (!std::equal(today.begin(), today.end(), shown_.begin(), shown_.end())) BuildRows();
}

void DailyTasksUI::BuildRows() {
  for (const auto& row : rows_) {
    if (engine::GameObject* object = row.get()) object->GetWorld().Destroy(object);
  }
  rows_.clear();
  shown_.clear();
  DailyTaskController* tasks = DailyTaskController::Instance();
  engine::GameObject* rowTemplate = gameObject().Find("Panel/Rows/Row");
  if (!tasks || !rowTemplate) {
    engine::DeviceLog().Error("Tasks screen: no daily tasks or no row template");
    return;
  }
  for (DailyTask* task : tasks->GetTodayTasks()) {
    engine::GameObject& row = GetClonedSibling(*rowTemplate);
    rows_.emplace_back(&row);
    shown_.push_back(task);
    if (auto* element = row.GetComponent<DailyTaskElementUI>()) element->SetTask(*task);
  }
}

std::vector<DailyTaskElementUI*> DailyTasksUI::Rows() const {
  std::vector<DailyTaskElementUI*> rows;
  for (const auto& row : rows_) {
    // An entry is null when its row has no element component. Rows already destroyed are left out,
    // so the result can be shorter than rows_.
    if (engine::GameObject* object = row.get()) rows.push_back(object->GetComponent<DailyTaskElementUI>());
  }
  return rows;
}

void DailyTasksUI::Close() {
  ScreenManager::Close(*this);
}

}  // namespace quorrel
