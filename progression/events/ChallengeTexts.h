#pragma once
// A challenge's description as its screens show it, in the language in force: the description,
// then its rules in small gold letters below.
#include <string>

#include "progression/events/ChallengeInfo.h"

namespace quorrel {

std::string ChallengeDescriptionText(const ChallengeInfo& info);

}  // namespace quorrel
