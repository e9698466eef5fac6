#pragma once
// Where a task's button takes the player while its target is not reached.
#include <string_view>

#include "progression/tasks/DailyTask.h"

namespace quorrel {

// The advert mini game, by name, with the currency it pays as its argument.
inline constexpr std::string_view kAdvertMiniGameScreen = "AdvertMiniGame";

// A main-menu button is pressed as the player would press it; the other places open their screen.
void GoTo(const TaskGoTo& place);

}  // namespace quorrel
