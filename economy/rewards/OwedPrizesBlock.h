#pragma once
// Puts the owed prizes (PendingRewards) into the user data while it lives: saved, uploaded and
// loaded with the wallet and the inventory whose costs they follow.
#include "engine/core/Component.h"

namespace quorrel {

class OwedPrizesBlock : public engine::Cloneable<OwedPrizesBlock> {
 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  bool ownsBlock_ = false;
};

}  // namespace quorrel
