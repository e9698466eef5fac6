#pragma once
// The leaderboard screen: a match-kind tab (multiplayer, single player, private) and a period tab
// (daily, weekly, Vip) pick one of the nine boards; the first shown is the daily multiplayer one.
// Opening it runs the prize check, so a finished period's reward popup can appear over it.
#include <array>

#include "leaderboards/screens/LeaderboardElementUI.h"
#include "leaderboards/store/LeaderboardBoards.h"
#include "shell/screens/FadingUI.h"

namespace quorrel {

class LeaderboardUI : public engine::Cloneable<LeaderboardUI, FadingUI<LeaderboardUI>> {
 public:
  static constexpr const char* kTemplatePath = "Prefabs/UI/LeaderboardUI";

  static LeaderboardUI* ShowUI();

  LeaderboardUI() = default;
  LeaderboardUI(const LeaderboardUI& other) : engine::Cloneable<LeaderboardUI, FadingUI<LeaderboardUI>>(other) {}

  // Ordered daily, weekly, Vip for multiplayer, then single player, then private.
  LeaderboardElementUI* Element(int index) const;
  int ShownIndex() const { return periodTab + 3 * kindTab; }

  int kindTab = 0;
  int periodTab = 0;

 protected:
  void Awake() override;
  void Start() override;

 private:
  void OnButton(const std::string& name);
  void ShowSelected();
  void Close();

  std::array<LeaderboardElementUI*, kBoardCount> elements_{};
  int shown_ = -1;
};

}  // namespace quorrel
