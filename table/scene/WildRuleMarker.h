#pragma once
// A small badge on the table that is shown while the match is played with the wild rule, so the
// players can see that deuces count as any face.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace quorrel {

class WildRuleMarker : public engine::Cloneable<WildRuleMarker> {
 public:
  engine::Ref<engine::GameObject> badge;

  WildRuleMarker() = default;
  WildRuleMarker(const WildRuleMarker& other) : engine::Cloneable<WildRuleMarker>(other) {}

 protected:
  // The rule may be set after the table is built (an online match's settings), so it is followed.
  void Update() override;
  void AddWakeUp(engine::WakeUp&) const override {}  // it only shows
};

}  // namespace quorrel
