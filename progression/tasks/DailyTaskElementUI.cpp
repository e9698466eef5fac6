/*
 * Binds one task record to child objects found by name, treating each child as optional. SetTask
 * stores the record, fills in the title and reward, and draws the rest. Update then compares the
 * record with the values last drawn, because game hooks and loading change it without telling the
 * row. A press either collects through the controller, using the same element that shows the
 * reward, or follows the task's destination.
 */
#include "progression/tasks/DailyTaskElementUI.h"

#include <algorithm>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "economy/rewards/RewardElementUI.h"
#include "progression/RewardSlot.h"
#include "progression/tasks/DailyTaskController.h"
#include "progression/tasks/TaskDestinations.h"
#include "remote_content/localization/LocalizationSetter.h"
#include "shell/sound/SoundController.h"

namespace quorrel {

namespace {

engine::Text* TextOf(engine::GameObject& root, std::string_view path) {
  engine::GameObject* object = root.Find(path);
  return object ? object->GetComponent<engine::Text>() : nullptr;
}

}  // namespace

void DailyTaskElementUI::Awake() {
  // Kept before Redraw puts another caption on the button; it is shown again while the target is
  // not reached.
  if (engine::Text* caption = TextOf(gameObject(), "Button/Label")) authoredCaption_ = caption->text;
  if (engine::GameObject* button = gameObject().Find("Button")) {
    if (auto* control = button->GetComponent<engine::Button>()) {
      control->AddPressDownListener([] { SoundController::ButtonClick(); });
      control->AddClickListener([this] { OnButton(); });
    }
  }
}

void DailyTaskElementUI::SetTask(DailyTask& task) {
  task_ = &task;
  if (engine::Text* title = TextOf(gameObject(), "Title")) SetLocalizedText(*title, task.Title);
  if (RewardElementUI* element = Reward()) ShowBundle(*element, task.Reward);
  Redraw();
}

RewardElementUI* DailyTaskElementUI::Reward() {
  engine::GameObject* slot = gameObject().Find("Reward");
  return slot ? RewardElementIn(*slot) : nullptr;
}

void DailyTaskElementUI::Update() {
  if (task_ && (task_->Progress != shownProgress_ || task_->IsPrizeCollected != shownCollected_)) Redraw();
}

// Needs task_ to be set. The values remembered here are what Update compares against, so an
// unchanged task is not redrawn each frame.
void DailyTaskElementUI::Redraw() {
  const DailyTask& task = *task_;
  shownProgress_ = task.Progress;
  shownCollected_ = task.IsPrizeCollected;
  if (engine::Text* progress = TextOf(gameObject(), "Bar/Progress")) {
    progress->text = std::to_string(task.Progress) + "/" + std::to_string(task.Target);
  }
  engine::GameObject* bar = gameObject().Find("Bar");
  if (engine::GameObject* fill = bar ? bar->Find("Fill") : nullptr) {
    // More than full is allowed by the data; the bar shows it full.
    const float share = std::clamp(static_cast<float>(task.Progress) / static_cast<float>(std::max(task.Target, 1)), 0.0f, 1.0f);
    // At 2 of 3 on a bar 300 wide the fill is 200 wide; 25 of 20 gives 1.25, held at 1, so it
    // fills the bar exactly.
    fill->Rect().sizeDelta.x = share * bar->Rect().sizeDelta.x;
  }
  engine::GameObject* button = gameObject().Find("Button");
  auto* control = button ? button->GetComponent<engine::Button>() : nullptr;
  engine::Text* caption = TextOf(gameObject(), "Button/Label");
  // Stays pressable below the target, because the press then leads to where the task is done.
  if (control) control->interactable = !task.IsPrizeCollected;  // drawn dim once collected
  if (caption) {
    // Collected is tested first, since a collected task is normally complete as well and would
    // otherwise still offer its reward.
    SetLocalizedText(*caption, task.IsPrizeCollected ? kCollectedCaption : task.IsComplete() ? kCollectCaption : authoredCaption_);
  }
}

void DailyTaskElementUI::OnButton() {
  if (!task_) return;
  if (task_->IsComplete()) {
    DailyTaskController* tasks = DailyTaskController::Instance();
    // Without a controller or a reward element nothing is collected, and the task stays open.
    if (RewardElementUI* element = Reward(); tasks && element) (void)tasks->CollectReward(task_->Id, *element);
    Redraw();
  } else {
    GoTo(task_->OnEnter);
  }
}

}  // namespace quorrel
