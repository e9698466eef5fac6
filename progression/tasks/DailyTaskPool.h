#pragma once
// The fixed pool of 23 daily tasks, and the four groups today's tasks are drawn from.
#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "progression/tasks/DailyTask.h"

namespace quorrel {

std::map<std::string, DailyTask, std::less<>> BuildTaskPool();

// One task is drawn from each group, in this order.
const std::array<std::vector<std::string_view>, 4>& TaskDrawGroups();

}  // namespace quorrel
