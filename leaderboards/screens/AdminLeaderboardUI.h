#pragma once
// The administrator's view of past periods: a match kind, then a daily, weekly or Vip section
// with a browsed date stepped back and forth, the board of that period, and "delete" for periods
// old enough (more than 4 whole days back for a day, more than 28 for a week). The server deletes
// only for its configured administrator; a refused delete is shown and nothing moves.
#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "common/Enums.h"
#include "shell/screens/FadingUI.h"

namespace quorrel {

// Kept while the app runs, as the screen is opened anew for each step.
struct AdminLeaderboardState {
  int leaderboardType = 0;  // 0 multiplayer, 1 single player, 2 private
  std::array<std::optional<std::chrono::sys_seconds>, 3> browsed{};  // daily, weekly, Vip
  std::array<std::string, 3> periods{};                               // dailyTime, weeklyTime, vipTime
  int visibleSection = -1;

  static AdminLeaderboardState& Current();
};

class AdminLeaderboardUI : public engine::Cloneable<AdminLeaderboardUI, FadingUI<AdminLeaderboardUI>> {
 public:
  static constexpr const char* kTemplatePath = "Prefabs/UI/AdminLeaderboardUI";

  static AdminLeaderboardUI* ShowUI();
  // The board a section shows: kind × 2 for daily, kind × 2 + 1 for weekly, kind + 6 for Vip.
  static LeaderboardType SectionBoard(int kind, int section);

  AdminLeaderboardUI() = default;
  AdminLeaderboardUI(const AdminLeaderboardUI& other)
      : engine::Cloneable<AdminLeaderboardUI, FadingUI<AdminLeaderboardUI>>(other) {}

  void Press(const std::string& control);

 protected:
  void Awake() override;
  void Start() override;

 private:
  void ShowSection(int section);
  void Step(int direction);
  void Reopen();
  void Close();
  engine::GameObject* Section(int section) const;

  std::array<engine::GameObject*, 3> sections_{};
  std::array<bool, 3> loaded_{};
  bool deleting_ = false;
  std::shared_ptr<int> life_;
};

}  // namespace quorrel
