#pragma once
// Where the tasks' and the events' screens show a reward bundle: an empty element of their
// templates that holds the economy's reward element, placed on first use and scaled to fit.
namespace engine {
class GameObject;
}

#include "economy/rewards/ChallengeRewards.h"

namespace quorrel {

class RewardElementUI;

// The slot's reward element; none when it cannot be placed (logged).
RewardElementUI* RewardElementIn(engine::GameObject& slot);
// Shows the bundle as it stands (emoticon cards as cards).
void ShowBundle(RewardElementUI& element, const ChallengeRewards& bundle);

}  // namespace quorrel
