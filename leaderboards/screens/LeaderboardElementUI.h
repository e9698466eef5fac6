#pragma once
// One board inside the leaderboard screen: its countdown to the period's end, its rows with ranks
// and rewards, and the player's own row. It loads when first shown after the server date is
// known; a read that failed shows the no-player notice and loads again when next shown.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/Enums.h"
#include "engine/core/Component.h"
#include "leaderboards/store/LeaderboardPlayer.h"

namespace quorrel {

class LeaderboardElementUI : public engine::Cloneable<LeaderboardElementUI> {
 public:
  LeaderboardType leaderboard = LeaderboardType::Daily;
  double timerLeft = 0;
  double startTime = 0;
  std::int64_t timerLeftInt = 0;
  bool isLoaded = false;

  // "ENDS IN <b>" + mm:ss or hh:mm:ss + "</b>"; empty at 0 or below.
  static std::string CountdownCaption(std::int64_t seconds);

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  void ShowPlayers(bool failed, const std::vector<LeaderboardPlayer>& players);
  void SetActive(const char* child, bool active);

  std::shared_ptr<int> life_;  // a read answered after the screen closed finds it expired
};

}  // namespace quorrel
