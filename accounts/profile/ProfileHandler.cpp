/*
 * Holds the profile and the last known cloud state, and moves player data between memory, the
 * preferences and the flat user data map. Loading fills the profile first and then the blocks;
 * saving gathers profile, blocks and wallet before a single flush. Change sets come from comparing
 * the full user data with syncedData_, which the upload paths bring up to date. Listeners hear of
 * saves and of resets to default data.
 */
#include "accounts/profile/ProfileHandler.h"

#include "accounts/prefs/AppPrefs.h"
#include "accounts/profile/ChangeSet.h"
#include "accounts/profile/FeatureBlocks.h"
#include "accounts/profile/LocalBlocks.h"
#include "engine/core/Device.h"
#include "engine/core/JsonLimits.h"

namespace quorrel {

void ProfileHandler::Awake() { RegisterInstance(this); }
void ProfileHandler::Start() { LoadLocally(); }
void ProfileHandler::OnDestroy() { ClearInstance(this); }

int ProfileHandler::AddProfileListener(ProfileListener listener) {
  profileListeners_.emplace_back(nextListenerId_, std::move(listener));
  return nextListenerId_++;
}

int ProfileHandler::AddDefaultDataListener(Listener listener) {
  defaultDataListeners_.emplace_back(nextListenerId_, std::move(listener));
  return nextListenerId_++;
}

// Both lists draw ids from one counter, so an id matches at most one listener and searching both
// is harmless.
void ProfileHandler::RemoveListener(int id) {
  std::erase_if(profileListeners_, [id](const auto& entry) { return entry.first == id; });
  std::erase_if(defaultDataListeners_, [id](const auto& entry) { return entry.first == id; });
}

// A copy, so that a listener may remove itself (or others) while it runs.
template <class Fn, class... Args>
void ProfileHandler::Raise(const std::vector<std::pair<int, Fn>>& listeners, const Args&... args) {
  const auto snapshot = listeners;
  for (const auto& [id, listener] : snapshot) listener(args...);
}

void ProfileHandler::LoadLocally() {
  const std::string stored = AppPrefs::GetString(kProfileKey, "");
  if (stored.empty()) {
    LoadDefaultProfile();
  } else if (const auto map = ParseMap(stored); !map) {
    engine::DeviceLog().Error("The stored profile is not a map (" + map.error().message +
                              "); starting a fresh guest profile");
    LoadDefaultProfile();
  } else if (auto profile = ProfileInfo::FromDictionary(map.value()); !profile) {
    engine::DeviceLog().Error("The stored profile is damaged (" + profile.error().message +
                              "); starting a fresh guest profile");
    LoadDefaultProfile();
  } else {
    profile_ = std::move(profile).value();
  }
  for (const FeatureBlock& block : FeatureBlocks::All()) LoadBlockLocally(block);
  // Set after the loop: from now on a block that registers loads its own stored map, while those
  // already present were just loaded.
  SetLocalDataLoaded(true);
  engine::DeviceLog().Info("Data Loaded locally");
}

bool ProfileHandler::SaveProfile() {
  // Listeners run before the write, so a change one of them makes to the profile is still saved.
  Raise(profileListeners_, profile_);
  return SaveLocally();
}

bool ProfileHandler::SaveLocally() {
  AppPrefs::SetString(kProfileKey, ToJsonText(profile_.ToDictionary()));
  for (const FeatureBlock& block : FeatureBlocks::All()) SaveBlockLocally(block);
  if (const WalletLink* wallet = FeatureBlocks::Wallet()) wallet->writePrefs();
  if (!AppPrefs::Flush()) {
    engine::DeviceLog().Error("Data could not be saved locally");
    return false;
  }
  engine::DeviceLog().Info("Data Saved Locally");
  return true;
}

bool ProfileHandler::SaveOfflineData() {
  // Set before SaveLocally so that the mark goes out in the same flush as the data.
  AppPrefs::SetInt(kOfflineKey, 1);
  return SaveLocally();
}

void ProfileHandler::LoadDefaultProfile() {
  profile_ = ProfileInfo{};
  profile_.name = "Guest" + std::to_string(engine::CurrentDevice().Random().Range(111, 999));
}

void ProfileHandler::ApplyBlocks(const UserData* data, bool isReset) {
  for (const FeatureBlock& block : FeatureBlocks::All()) {
    if (isReset && !block.resetWithProfile) continue;
    block.set(data);
  }
}

void ProfileHandler::LoadDefaultData() {
  // This value lives in the device settings, not in AppPrefs, so DeleteAll would not clear it.
  engine::CurrentDevice().Settings().SetString("CurrentRoom", "");
  AppPrefs::DeleteAll();
  LoadDefaultProfile();
  ApplyBlocks(nullptr, /*isReset=*/true);
  // Must follow DeleteAll: with the stored balances gone, the wallet finds nothing and takes its
  // defaults.
  if (const WalletLink* wallet = FeatureBlocks::Wallet()) wallet->loadPrefs();
  Raise(defaultDataListeners_);
}

ExperienceGain ProfileHandler::AddExperience(std::int32_t points) {
  const ExperienceGain gain = quorrel::AddExperience(profile_.level, profile_.exp, points);
  profile_.level = gain.level;
  profile_.exp = gain.exp;
  return gain;
}

UserData ProfileHandler::GetFullUserData() const {
  UserData data = profile_.ToDictionary();
  if (const WalletLink* wallet = FeatureBlocks::Wallet()) wallet->addTo(data);
  for (const FeatureBlock& block : FeatureBlocks::All()) {
    const UserData part = block.get(UserData::object());
    for (const auto& [key, value] : part.items()) {
      // The first writer of a key wins: profile, then wallet, then blocks in registry order. A
      // clash drops only that key, not the rest of the block.
      if (data.contains(key)) {
        engine::DeviceLog().Error("The block " + block.prefsKey + " writes the key \"" + key +
                                  "\" that another part of the user data holds; it is left out");
        continue;
      }
      data[key] = value;
    }
  }
  return data;
}

UserData ProfileHandler::GetModifiedData(bool assignSynced) {
  UserData full = GetFullUserData();
  // The comparison has to happen before syncedData_ is overwritten below, or the change set would
  // come out empty of real changes.
  UserData changes = ChangedKeys(full, syncedData_);
  if (assignSynced) {
    syncedData_ = std::move(full);
    AppPrefs::SetInt(kOfflineKey, 0);
  }
  return changes;
}

void ProfileHandler::MarkUploaded(const UserData& uploaded) {
  // Merges only the uploaded keys, with the values that were sent. A value changed locally while
  // the upload ran still differs and appears in the next change set.
  for (const auto& [key, value] : uploaded.items()) syncedData_[key] = value;
  AppPrefs::SetInt(kOfflineKey, 0);
}

engine::Status ProfileHandler::SetServerData(const UserData& data, std::string_view accountId) {
  // Both this check and the profile parse come before DeleteAll, so a refused document leaves the
  // local data untouched.
  if (auto bounds = engine::CheckJsonBounds(data, engine::kStoredJsonLimits); !bounds) {
    return engine::Error{"the account's data is unusable: " + bounds.error().message};
  }
  auto profile = ProfileInfo::FromDictionary(data);
  if (!profile) return engine::Error{"the account's data holds no readable profile: " + profile.error().message};
  AppPrefs::DeleteAll();
  profile_ = std::move(profile).value();
  if (const WalletLink* wallet = FeatureBlocks::Wallet()) wallet->takeFrom(data);
  ApplyBlocks(&data, /*isReset=*/false);
  // Written after DeleteAll, which would otherwise remove it, and before SaveProfile, whose flush
  // includes it.
  AppPrefs::SetString(kUserIdKey, accountId);
  SaveProfile();
  return {};
}

std::int32_t ProfileHandler::GetInt(const UserData& map, std::string_view key, std::int32_t fallback) {
  return ReadInt(map, key).value_or(fallback);
}

}  // namespace quorrel
