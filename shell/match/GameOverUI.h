#pragma once
// The game-over screen: the result, every seat's profile, the match's earnings (the only place a
// match pays), the experience and levels gained with the bar's animation, the reward popups that
// follow, an advert for extra earnings where adverts exist, and the ways on: a new match or home.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "accounts/profile/Experience.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "shell/match/MatchEarnings.h"
#include "shell/match/MatchScreenHooks.h"
#include "shell/screens/CountAnimation.h"
#include "shell/screens/FadingUI.h"

namespace quorrel {

class GameOverUI : public engine::Cloneable<GameOverUI, FadingUI<GameOverUI>> {
 public:
  static constexpr const char* kTemplatePath = "Prefabs/UI/GameOverUI";
  static constexpr double kExperienceDelay = 0.5;  // real time before the bar moves
  static constexpr double kBarSeconds = 0.5;       // game time per bar segment
  static constexpr double kReviewDelay = 1;        // real time
  static constexpr float kWinnerRewardChance = 0.5f;

  // Elements, found by name when the screen is created.
  engine::Text* statusText = nullptr;                  // "Status"
  engine::Text* winnerText = nullptr;                  // "Winner": who won, when the local side lost
  std::array<engine::Text*, 4> profiles{};             // "Profile0".."Profile3", their "Name"
  std::array<engine::GameObject*, 4> chatBubbles{};    // "Profile0".."Profile3", their "Ready"
  engine::GameObject* vsObject = nullptr;              // "VS"
  engine::Text* levelText = nullptr;                   // "Level"
  engine::Text* expText = nullptr;                     // "Exp"
  engine::GameObject* expBar = nullptr;                // "ExpBar/Fill": the old value
  engine::GameObject* expBarInc = nullptr;             // "ExpBar/FillInc": the growing bar
  engine::Text* earnedText = nullptr;                  // "Earned"
  CountAnimation* cashWon = nullptr;                   // "CashWon"
  CountAnimation* coinsWon = nullptr;                  // "CoinsWon"
  engine::GameObject* freeRewardButton = nullptr;      // "FreeReward"
  engine::Text* freeRewardText = nullptr;              // "FreeReward/Label"
  engine::GameObject* playAgain = nullptr;             // "PlayAgain"

  MatchEarnings gameEarnings;   // the match's base earnings
  MatchEarnings totalEarnings;  // everything credited on this screen
  ExperienceGain experience;    // what the match did to the stored level and experience
  std::function<void()> onDestroyAction;

  // Opens the screen, with normal game time and without a pause screen left behind it.
  static GameOverUI* ShowUI();
  // Fills the screen and pays the match.
  void SetData(bool isWin, std::int32_t points);

  // Online, outside event challenges: the ready bubble of each seat that has asked for a rematch.
  void UpdateReadyStatus();

  static std::string LevelLabel(std::int32_t level);
  static std::string ExperienceLabel(std::int32_t experience, std::int32_t target);

  GameOverUI() = default;
  GameOverUI(const GameOverUI& other) : engine::Cloneable<GameOverUI, FadingUI<GameOverUI>>(other) {}

 protected:
  void Awake() override;
  void Start() override;
  // The others' wishes arrive at any time while the screen is up.
  void Update() override { UpdateReadyStatus(); }
  void OnDestroy() override;

 private:
  void FillProfiles();
  void ShowWinner();
  void PayWin(std::int32_t points);
  void SaveProgress();
  void ShowExperience(std::int32_t level, std::int32_t exp);
  void SetBars(double oldFill, double growingFill);
  engine::Routine AnimateExperience(ExperienceGain gain);
  engine::Routine AnimateBar(std::int32_t from, std::int32_t to, std::int32_t target);
  engine::Routine ShowReviewLater();
  // Reward popups open one at a time, each after the previous one has closed.
  engine::Routine ShowRewardPopup(RewardPopupKind kind, std::int32_t level);
  void OnButton(const engine::GameObject& control);
  void OnFreeReward();
  void PayAdvert();
  void CloseThen(std::function<void()> action);

  bool choiceMade_ = false;
  bool rewardPopupOpen_ = false;
  bool advertPaid_ = false;
};

}  // namespace quorrel
