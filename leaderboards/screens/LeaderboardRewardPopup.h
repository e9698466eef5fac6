#pragma once
// Tells the player the rank reached on a finished board and grants its reward. The reward is paid
// exactly once: when "Close" is pressed, or when the popup goes without it (a scene change) or the
// app is sent to the background first, so a killed app has saved it.
#include <cstdint>
#include <functional>

#include "common/Enums.h"
#include "shell/screens/FadingUI.h"

namespace quorrel {

class LeaderboardRewardPopup : public engine::Cloneable<LeaderboardRewardPopup, FadingUI<LeaderboardRewardPopup>> {
 public:
  static constexpr const char* kTemplatePath = "Prefabs/UI/LeaderboardRewardPopup";

  static LeaderboardRewardPopup* ShowUI();
  // "Hurray! Here is your " + board name + " Leaderboard reward for rank <color=#E2CF71>" + rank + "</color>."
  static std::string Description(LeaderboardType board, std::int32_t rank);

  LeaderboardRewardPopup() = default;
  LeaderboardRewardPopup(const LeaderboardRewardPopup& other)
      : engine::Cloneable<LeaderboardRewardPopup, FadingUI<LeaderboardRewardPopup>>(other) {}

  void SetRewardRank(std::int32_t rank, LeaderboardType board);
  void SetOnDestroyCallback(std::function<void()> callback) { onDestroy_ = std::move(callback); }
  bool IsPaid() const { return paid_; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

 private:
  void Collect();
  void Close();

  std::int32_t rank_ = 0;
  LeaderboardType board_ = LeaderboardType::Daily;
  bool paid_ = false;
  std::function<void()> onDestroy_;
};

}  // namespace quorrel
