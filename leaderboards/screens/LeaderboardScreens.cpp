/*
 * Connects the leaderboard screens to the menu, which reaches them through registered openers and
 * hooks. InstallLeaderboardScreens sets these up for one device; the work happens later, when the
 * menu or the prize check calls them. The handler is looked up on each call rather than captured,
 * so a hook called while there is none does nothing or gives no value.
 */
#include "leaderboards/screens/LeaderboardScreens.h"

#include "accounts/cloud/CloudConnection.h"
#include "engine/core/Device.h"
#include "leaderboards/screens/AdminLeaderboardUI.h"
#include "leaderboards/screens/LeaderboardRewardPopup.h"
#include "leaderboards/screens/LeaderboardUI.h"
#include "leaderboards/store/CloudLeaderboardHandler.h"
#include "shell/menu/MenuHooks.h"
#include "shell/menu/ScreenOpeners.h"
#include "shell/menu/ServerClock.h"

namespace quorrel {

namespace {

// The closed callback is run in both cases: at once if no popup could be made, otherwise when the
// popup is destroyed, after its reward is paid.
void ShowPrize(LeaderboardType board, std::int32_t rank, std::function<void()> closed) {
  LeaderboardRewardPopup* popup = LeaderboardRewardPopup::ShowUI();
  if (!popup) {
    closed();
    return;
  }
  popup->SetRewardRank(rank, board);
  popup->SetOnDestroyCallback(std::move(closed));
}

// The server says whether the signed-in account is its administrator; nothing the client holds
// (such as the profile's e-mail) decides it.
void OpenAdministration() {
  CloudConnection* connection = CloudConnection::Instance();
  // Without a session there is no account to ask about, so nothing opens.
  if (!connection || !connection->Client().Session()) return;
  connection->Client().FetchAccount([](const platform::cloud::CloudAnswer& answer) {
    // Only a JSON boolean true opens the screen; a failed request, a missing field, 1 or "true"
    // all lead to the warning.
    if (answer.ok() && answer.body.is_object() && answer.body.contains("admin") && answer.body.at("admin") == true) {
      (void)AdminLeaderboardUI::ShowUI();
    } else {
      engine::DeviceLog().Warning("Leaderboards: the administration is for the administrator only");
    }
  });
}

}  // namespace

void InstallLeaderboardScreens(engine::Device& device) {
  ScreenOpeners& openers = device.Static<ScreenOpeners>();
  openers.Register(ScreenOpeners::kLeaderboard, [](const ScreenRequest&) { (void)LeaderboardUI::ShowUI(); });
  openers.Register(ScreenOpeners::kLeaderboardAdmin, [](const ScreenRequest&) { OpenAdministration(); });
  {
    // SetPrizeShower is not given the device, so the scope makes it the current one for that call.
    engine::DeviceScope scope(device);
    CloudLeaderboardHandler::SetPrizeShower(ShowPrize);
  }
  MenuHooks& hooks = device.Static<MenuHooks>();
  hooks.lookForLeaderboardPrizes = [] {
    if (CloudLeaderboardHandler* handler = CloudLeaderboardHandler::Instance()) handler->CheckForPrize();
  };
  hooks.weeklyLeaderboardSecondsLeft = []() -> std::optional<double> {
    CloudLeaderboardHandler* handler = CloudLeaderboardHandler::Instance();
    // Before the server date is known there is no value, which differs from a time left of 0.
    if (!handler || !ServerClock::Current().IsDateFetched()) return std::nullopt;
    return handler->GetWeeklyLeaderboardTimeLeft();
  };
}

}  // namespace quorrel
