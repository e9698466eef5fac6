#include "progression/events/ChallengeTexts.h"

#include "remote_content/localization/LocalizationController.h"

namespace quorrel {

std::string ChallengeDescriptionText(const ChallengeInfo& info) {
  // Translated piece by piece: the markup holds "=", which a table line cannot.
  return Localized(info.Description) + "\n<size=30><color=#FFBD0B>" + Localized(info.Rules) + "</color></size>";
}

}  // namespace quorrel
