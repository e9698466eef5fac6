/*
 * Runs the table scene on a harness device and lets a test drive a match and observe it. The
 * constructor registers the scenes and installs hooks that write into one shared RecordedHooks;
 * Start then loads the table, and the waiting helpers step the harness until the match reaches a
 * wanted state. Tests read the outcome from the recordings, the clock and the active scene.
 */
#pragma once
// A headless table with its match screens for tests: the real "game4" scene with the HUD, the
// pause and game-over screens and the popups, a stand-in menu scene, and recording stand-ins for
// the wallet, the profile, the reward popups and the usage events.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/AnalyticsController.h"
#include "engine/testing/Harness.h"
#include "shell/match/GameOverUI.h"
#include "shell/match/HudUI.h"
#include "shell/match/MatchExit.h"
#include "shell/match/MatchScreenComponents.h"
#include "shell/match/MatchScreenHooks.h"
#include "shell/match/MatchScreens.h"
#include "shell/match/PauseUI.h"
#include "shell/screens/PopupUI.h"
#include "table/cards/PseudoRandom.h"
#include "table/match/GameController.h"
#include "table/match/MatchSettings.h"
#include "table/players/Player.h"
#include "table/scene/TableScene.h"

namespace quorrel::testing {

// Starts as an empty wallet and a level 1 profile. Level and experience feed the next gain, so
// several gains in one test add up.
struct RecordedHooks {
  std::int32_t cash = 0, coins = 0;
  std::int32_t level = 1, exp = 0;
  int disconnects = 0, profileResets = 0, multiplierClears = 0, reviewsPrepared = 0, reviewsShown = 0;
  std::vector<std::pair<RewardPopupKind, std::int32_t>> rewardPopups;
  // The second number is the highest count open at one moment; 1 means the popups came one after
  // another.
  int rewardPopupsOpen = 0, mostRewardPopupsOpen = 0;
  std::vector<std::string> events;
};

class MatchScreensTable {
 public:
  static constexpr double kRewardPopupSeconds = 1;

  MatchScreensTable() {
    RegisterMatchScreenComponents();
    auto& scenes = harness.device().Scenes();
    scenes.Register(kTableSceneName, BuildTableWithMatchScreens);
    scenes.Register(kMenuScene, [](engine::World& world) { world.Create("MenuStandIn"); });
    InstallMatchScreens(harness.device());
    // Pausing stops the clock only with this setting on, so tests of other matches turn it off
    // themselves.
    MatchSettings::Current().AllowPause = true;
    // The sink and the hooks below capture this object, so it has to stay in place while they are
    // installed.
    AnalyticsController::SetSink([this](std::string_view name) { recorded.events.emplace_back(name); });

    MatchScreenHooks& hooks = MatchScreenHooks::Current();
    hooks.creditCurrency = [this](CurrencyType currency, std::int32_t amount) {
      (currency == CurrencyType::Cash ? recorded.cash : recorded.coins) += amount;
      return true;
    };
    hooks.addExperience = [this](std::int32_t points) {
      // The level rule itself is the real one; only the storing is replaced.
      const ExperienceGain gain = AddExperience(recorded.level, recorded.exp, points);
      recorded.level = gain.level;
      recorded.exp = gain.exp;
      return gain;
    };
    hooks.disconnect = [this] { ++recorded.disconnects; };
    hooks.resetMatchProfiles = [this] { ++recorded.profileResets; };
    hooks.clearMultipliers = [this] { ++recorded.multiplierClears; };
    hooks.prepareReview = [this] { ++recorded.reviewsPrepared; };
    hooks.showReview = [this] { ++recorded.reviewsShown; };
    hooks.showRewardPopup = [this](RewardPopupKind kind, std::int32_t level) { return RewardPopup(kind, level); };
  }

  void Start(std::int32_t seed, std::int32_t dealer = 2) {  // dealer 2 moves on to 3: seat 0 plays first
    MatchSettings::Current().DealerIndex = dealer;
    // Dealer and seed are in place before the scene loads, so nothing built by the load can use
    // values left from earlier.
    PseudoRandom::SetSeed(seed);
    harness.device().Scenes().LoadScene(kTableSceneName);
    harness.Step();
  }
  void StartAndWaitForLocalDraw(std::int32_t seed) {
    Start(seed);
    // A failed ASSERT_TRUE ends only this helper; the calling test runs on, marked as failed.
    ASSERT_TRUE(RunUntil([&] { return LocalAwaits(TurnPhase::AwaitingDraw); }, 10));
    ASSERT_TRUE(RunUntil([] { return PopupUI::Instance() == nullptr; }, 1)) << "the PLAY! notice is gone";
  }

  GameController& Controller() { return *GameController::Instance(); }
  bool LocalAwaits(TurnPhase phase) {
    auto* controller = GameController::Instance();
    return controller && controller->PlayerIndex == 0 && controller->phase == phase;
  }
  // Also empty while a popup is closing, so its title counts as gone before the object is.
  std::string PopupTitle() {
    PopupUI* popup = PopupUI::Instance();
    return popup && popup->titleText && !popup->IsClosing() ? popup->titleText->text : "";
  }
  bool RunUntil(const std::function<bool()>& condition, double seconds) { return harness.RunUntil(condition, seconds); }
  double TimeScale() { return harness.device().GetClock().TimeScale(); }
  const std::string& SceneName() { return harness.device().Scenes().ActiveSceneName(); }

  // Ends the running match through the controller's own end: notice, then the game-over screen.
  GameOverUI* FinishMatch(bool isWin) {
    // The turns stop before the ending starts, so no turn routine goes on beside it.
    Controller().StopTurnRoutines();
    Controller().StartRoutine(Controller().GameOver(isWin));
    if (!RunUntil([] { return GameOverUI::Instance() != nullptr; }, 8)) return nullptr;
    return GameOverUI::Instance();
  }

  // Declared before scope, which is built from this harness's device and must be destroyed ahead
  // of it.
  engine::Harness harness{{.name = "match-screens", .frameStep = 1.0 / 30}};
  engine::DeviceScope scope{harness.device()};
  RecordedHooks recorded;

 private:
  engine::Routine RewardPopup(RewardPopupKind kind, std::int32_t level) {
    recorded.rewardPopups.emplace_back(kind, level);
    // The count is raised before the comparison: a popup opened while another is still waiting
    // makes it 2, and the maximum keeps that 2 after both have closed.
    recorded.mostRewardPopupsOpen = std::max(recorded.mostRewardPopupsOpen, ++recorded.rewardPopupsOpen);
    co_await engine::WaitForRealSeconds(kRewardPopupSeconds);
    --recorded.rewardPopupsOpen;
  }
};

}  // namespace quorrel::testing
