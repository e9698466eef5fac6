#pragma once
// The hub of the app: open for as long as the menu scene runs, it starts matches, opens every
// other screen, runs the once-a-day check against the server clock and shows the gift and
// leaderboard count-downs.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "shell/screens/BaseUI.h"

namespace quorrel {

class MainMenuUI : public engine::Cloneable<MainMenuUI, BaseUI<MainMenuUI>> {
 public:
  static constexpr const char* kTemplatePath = "Prefabs/UI/MainMenuUI";
  static constexpr const char* kVersionText = "v 1.2.0";
  static constexpr const char* kFirstTimeLaunchKey = "FirstTimeLaunch";
  static constexpr const char* kVoiceOverKey = "VoiceOver";
  static constexpr const char* kDefaultVoiceOver = "_Male";
  static constexpr double kSceneLoadDelay = 0.2;  // seconds, real time
  static constexpr const char* kLearnTitle = "LEARN?";
  static constexpr const char* kLearnMessage = "Would you like to learn how to play?";
  static constexpr const char* kShareText = "Play @quorrel with me ";

  // Elements found by name: "Version", "GiftTimer", "LeaderboardTimer", "TaskAlert"; loaders
  // are the elements at the paths the template lists under "loaders".
  engine::Text* version = nullptr;
  engine::Text* giftTimer = nullptr;
  engine::Text* leaderboardTimer = nullptr;
  engine::GameObject* taskAlert = nullptr;
  std::vector<std::string> loaderPaths;
  std::vector<engine::GameObject*> loaders;

  // Seconds left when the timers were computed (0 = blank), the whole seconds last shown, and
  // the real time they were computed at.
  double dailyTimerLeft = 0;
  double leaderboardTimerLeft = 0;
  std::int64_t dailyTimerLeftInt = 0;
  std::int64_t leaderboardTimerLeftInt = 0;
  double startTime = 0;
  bool isCheckingBonus = false;  // a once-a-day check is waiting

  // Creates the main menu under "CanvasUIRoot" if needed and activates it.
  static MainMenuUI* ShowUI();

  // Starts a match: uses up the chosen multipliers, hides the title bar, shows the loaders and
  // loads the table scene 0.2 s later.
  engine::Routine LoadGameScene();
  // The confirm action of the lobby screens.
  void LoadMultiplayerScene();
  // One frame later, unless a check is already waiting: waits until the server date is known
  // (or until the first run) and runs the once-a-day check.
  engine::Routine CheckForDailyBonusDelayed();
  void ShowLoaders(bool show);

  MainMenuUI() = default;
  MainMenuUI(const MainMenuUI& other)
      : engine::Cloneable<MainMenuUI, BaseUI<MainMenuUI>>(other), loaderPaths(other.loaderPaths) {}

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  void OnButton(const engine::GameObject& control);
  void PlaySinglePlayer();
  void PlayMultiPlayer();
  void CreateRoom();
  void OpenForMatch(std::string_view screen);
  void Share();
  void RunDailyCheck();
  void AskToLearn();
  void ComputeTimers();
  static void ShowTimer(engine::Text* label, double secondsLeft, double elapsed, std::int64_t& shown);

  bool isLoadingMatch_ = false;
};

}  // namespace quorrel
