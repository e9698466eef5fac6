/*
 * Moves one block's map between its feature and the preferences as JSON text, and holds the
 * per-device flag that tells FeatureBlocks::Register whether a late block must load itself.
 */
#include "accounts/profile/LocalBlocks.h"

#include "accounts/prefs/AppPrefs.h"
#include "engine/core/Device.h"

namespace quorrel {

namespace {
struct LocalState {
  bool loaded = false;
};
}  // namespace

void LoadBlockLocally(const FeatureBlock& block) {
  const std::string text = AppPrefs::GetString(block.prefsKey, "");
  if (text.empty()) return;
  const auto map = ParseMap(text);
  if (map) {
    block.set(&map.value());
    return;
  }
  engine::DeviceLog().Error("The stored block " + block.prefsKey + " is damaged (" + map.error().message +
                            "); it starts from its defaults");
  block.set(nullptr);
}

// This only sets the preference; SaveLocally calls Flush once after all blocks and the wallet are
// in.
void SaveBlockLocally(const FeatureBlock& block) { AppPrefs::SetString(block.prefsKey, ToJsonText(block.get(UserData::object()))); }

bool LocalDataLoaded() { return engine::Device::Current().Static<LocalState>().loaded; }
void SetLocalDataLoaded(bool loaded) { engine::Device::Current().Static<LocalState>().loaded = loaded; }

}  // namespace quorrel
