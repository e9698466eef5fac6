#pragma once
// Where a task's button takes the player while its target is not reached.
#include "progression/tasks/DailyTask.h"

namespace quorrel {

// A main-menu button is pressed as the player would press it; the other places open their screen.
void GoTo(const TaskGoTo& place);

}  // namespace quorrel
