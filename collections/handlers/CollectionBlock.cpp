/*
 * Registers a pair of callbacks under a preferences key and records in owned_ whether that worked,
 * so that Unregister never removes a block that another owner holds under the same key.
 */
#include "collections/handlers/CollectionBlock.h"

#include "accounts/profile/FeatureBlocks.h"
#include "engine/core/Device.h"

namespace quorrel {

void CollectionBlock::Register(std::string_view prefsKey, Get get, Set set) {
  prefsKey_ = std::string(prefsKey);
  const auto registered = FeatureBlocks::Register({.prefsKey = prefsKey_, .get = std::move(get), .set = std::move(set)});
  owned_ = registered.ok();
  if (!registered) engine::DeviceLog().Error("Collections: " + registered.error().message);
}

void CollectionBlock::Unregister() {
  if (owned_) FeatureBlocks::Unregister(prefsKey_);
  owned_ = false;
}

}  // namespace quorrel
