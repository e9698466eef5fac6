#pragma once
// A block's map in the preferences: one JSON object text under the block's key.
#include "accounts/profile/FeatureBlocks.h"

namespace quorrel {

// Passes the stored map to the block. An empty or absent text leaves the feature as it is; a text
// that is not a JSON object resets the feature to its defaults and logs.
void LoadBlockLocally(const FeatureBlock& block);
void SaveBlockLocally(const FeatureBlock& block);

// Whether this device's profile has been loaded from the preferences yet.
bool LocalDataLoaded();
void SetLocalDataLoaded(bool loaded);

}  // namespace quorrel
