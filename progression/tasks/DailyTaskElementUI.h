#pragma once
// One row of the tasks screen: the task's text, its progress as "2/3" and a bar, its reward and a
// button that collects the reward once the target is reached or else takes the player where the
// task can be done. It redraws itself when the task's progress moves.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"

namespace quorrel {

struct DailyTask;
class RewardElementUI;

class DailyTaskElementUI : public engine::Cloneable<DailyTaskElementUI> {
 public:
  static constexpr const char* kCollectCaption = "COLLECT REWARD";
  static constexpr const char* kCollectedCaption = "COLLECTED";

  void SetTask(DailyTask& task);
  const DailyTask* Task() const { return task_; }

  DailyTaskElementUI() = default;
  DailyTaskElementUI(const DailyTaskElementUI& other) : Cloneable(other) {}

 protected:
  void Awake() override;
  void Update() override;

 private:
  void Redraw();
  void OnButton();
  RewardElementUI* Reward();

  DailyTask* task_ = nullptr;  // a record of the pool, which lives as long as the controller
  std::int32_t shownProgress_ = -1;
  bool shownCollected_ = false;
  std::string authoredCaption_;
};

}  // namespace quorrel
