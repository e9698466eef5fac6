/*
 * Registers the leaderboard component types under the names the templates use. The screens call it
 * before creating themselves, and the once flag makes repeated calls harmless.
 */
#include "leaderboards/screens/LeaderboardComponents.h"

#include <mutex>

#include "engine/ui/TemplateComponents.h"
#include "leaderboards/screens/AdminLeaderboardUI.h"
#include "leaderboards/screens/LeaderboardElementUI.h"
#include "leaderboards/screens/LeaderboardRewardPopup.h"
#include "leaderboards/screens/LeaderboardUI.h"
#include "shell/screens/ScreenComponents.h"

namespace quorrel {

void RegisterLeaderboardComponents() {
  static std::once_flag once;
  std::call_once(once, [] {
    RegisterScreenComponents();
    // The string must match the name written in the prefab, so change both together.
    engine::TemplateComponents::Register<LeaderboardUI>("LeaderboardUI");
    engine::TemplateComponents::Register<LeaderboardElementUI>("LeaderboardElementUI");
    engine::TemplateComponents::Register<LeaderboardRewardPopup>("LeaderboardRewardPopup");
    engine::TemplateComponents::Register<AdminLeaderboardUI>("AdminLeaderboardUI");
  });
}

}  // namespace quorrel
