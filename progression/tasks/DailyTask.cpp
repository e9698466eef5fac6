/*
 * Keeps a task's counter between 0 and the int32 maximum, and clears it together with the
 * collected mark.
 */
#include "progression/tasks/DailyTask.h"

#include <algorithm>
#include <limits>

#include "progression/tasks/DailyTaskController.h"

namespace quorrel {

void DailyTask::AddProgress(std::int32_t amount) {
  // Summed in 64 bits, so 2147483647 + 1 is clamped to 2147483647 instead of overflowing.
  const std::int64_t sum = std::int64_t{Progress} + amount;
  Progress = static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, 0, std::numeric_limits<std::int32_t>::max()));
  if (Progress >= Target) DailyTaskController::SetAnyTaskCompleted(true);
}

void DailyTask::Reset() {
  Progress = 0;
  IsPrizeCollected = false;
}

}  // namespace quorrel
