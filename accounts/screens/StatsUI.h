#pragma once
// The statistics page of the profile screen: the eight match counters (comma-separated, "0" for
// none) and one row per event challenge, row i for challenge id i, whose played and won fields
// keep their placeholder while the challenge has no data. Filled each time the page is shown.
#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace quorrel {

class StatsUI : public engine::Cloneable<StatsUI> {
 public:
  static constexpr int kChallengeRows = 10;
  // The title of a challenge by id; the events install it. Without one a row keeps its own title.
  using ChallengeTitle = std::function<std::string(int challengeId)>;
  static void SetChallengeTitleSource(ChallengeTitle source);

  void Refresh();

 protected:
  void OnEnable() override { Refresh(); }
};

}  // namespace quorrel
