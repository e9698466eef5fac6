#pragma once
// The tasks screen: one row per task of today's list, in order. Opening it clears the task alert
// of the main menu. When the day's list is replaced while it is open, the rows follow.
#include <vector>

#include "engine/core/Ref.h"
#include "shell/screens/FadingUI.h"

namespace quorrel {

struct DailyTask;
class DailyTaskElementUI;

class DailyTasksUI : public engine::Cloneable<DailyTasksUI, FadingUI<DailyTasksUI>> {
 public:
  static constexpr const char* kTemplatePath = "Prefabs/UI/DailyTasksUI";

  // The open screen, or a new one.
  static DailyTasksUI* ShowUI();
  std::vector<DailyTaskElementUI*> Rows() const;
  void Close();

  DailyTasksUI() = default;
  DailyTasksUI(const DailyTasksUI& other) : Cloneable(other) {}

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void BuildRows();

  std::vector<const DailyTask*> shown_;
  std::vector<engine::Ref<engine::GameObject>> rows_;
};

}  // namespace quorrel
