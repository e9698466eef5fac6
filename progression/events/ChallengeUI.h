#pragma once
// The challenge screen: its description and prize, a bar of wins with a mark per win and per
// progress reward, the chances used, what has been earned, and the one button of its state: join
// (free or for coins), play, or collect once it is finished. Opened after an event match to judge
// it: the win moves the bar or the loss lights a chance, then the finish is checked.
#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "progression/events/ChallengeInfo.h"
#include "shell/screens/FadingUI.h"

namespace quorrel {

class ChallengeUI : public engine::Cloneable<ChallengeUI, FadingUI<ChallengeUI>> {
 public:
  static constexpr const char* kTemplatePath = "Prefabs/UI/ChallengeUI";
  static constexpr const char* kNotEnoughCoinsTitle = "NOT ENOUGH COINS";
  static constexpr const char* kNotEnoughCoinsMessage =
      "You don't have enough coins to join this challenge. Would you like to purchase some coins?";
  static constexpr double kEvaluationDelay = 0.5;   // seconds, real time
  static constexpr double kBarGrowSeconds = 0.5;

  // A new screen for the challenge; with evaluate, it judges the event match that waits.
  static ChallengeUI* ShowUI(std::int32_t id, bool evaluate = false);

  std::int32_t Id() const { return id_; }
  bool IsEvaluating() const { return evaluating_; }
  // The challenge is finished (wins reached or chances used): the button turns to collecting.
  bool CheckForComplete();
  void Close();

  engine::Routine HideScreen() override;

  ChallengeUI() = default;
  ChallengeUI(const ChallengeUI& other) : Cloneable(other) {}

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;

 private:
  void SetData();
  void ShowCounts(std::int32_t wins, std::int32_t loses);
  void PlaceMarks();
  void SetBar(const char* name, float share);
  engine::Routine EvaluateChallenge(bool won);
  void FinishEvaluation();
  void OnButton(engine::GameObject& control);
  void Join();
  void Collect();
  void ShowProgressReward(engine::GameObject& mark);
  void HideProgressRewards();
  engine::GameObject* PlayButton();
  static engine::Routine FadeOutThenRemove(engine::Ref<ChallengeUI> screen);

  std::int32_t id_ = -1;
  bool evaluating_ = false;
  bool evaluationStarted_ = false;
  bool pendingRemoval_ = false;
  bool pressed_ = false;  // join and collect act once
  ChallengeInfo info_;    // what is shown; the joined record lives in the events handler
  std::vector<engine::Ref<engine::GameObject>> marks_;
};

}  // namespace quorrel
