/*
 * Registers the stored debts as a block of the user data for as long as the component lives, with
 * PendingRewards' static functions as its reader and writer.
 */
#include "economy/rewards/OwedPrizesBlock.h"

#include "accounts/profile/FeatureBlocks.h"
#include "economy/rewards/PendingRewards.h"
#include "engine/core/Device.h"

namespace quorrel {

void OwedPrizesBlock::Awake() {
  // Comes before registration, so the block is in map form once the profile knows of it.
  PendingRewards::UpgradeStoredForm();
  const auto registered = FeatureBlocks::Register({.prefsKey = std::string(PendingRewards::kPrefsKey),
                                                   .get = &PendingRewards::GetOwedData,
                                                   .set = &PendingRewards::SetOwedData});
  ownsBlock_ = registered.ok();
  if (!registered) engine::DeviceLog().Error("Owed prizes: " + registered.error().message);
}

void OwedPrizesBlock::OnDestroy() {
  // An instance whose registration was refused must not remove a block it does not own.
  if (ownsBlock_) FeatureBlocks::Unregister(PendingRewards::kPrefsKey);
}

}  // namespace quorrel
