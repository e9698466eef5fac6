/*
 * Each update compares the badge's active state with the current wild setting and switches it only
 * when they differ.
 */
#include "table/scene/WildRuleMarker.h"

#include "table/match/MatchSettings.h"

namespace quorrel {

void WildRuleMarker::Update() {
  engine::GameObject* shown = badge.get();
  const bool wild = MatchSettings::Current().IsWildCardEnabled;
  if (shown && shown->ActiveSelf() != wild) shown->SetActive(wild);
}

}  // namespace quorrel
