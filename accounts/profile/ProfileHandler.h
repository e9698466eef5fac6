#pragma once
// Owns the player's profile and is the hub through which every per-player feature is saved and
// restored: locally one JSON text per block in the preferences, in the cloud one flat user data
// map into which every feature writes its own top-level keys (FeatureBlocks.h).
//
// The profile loads itself from the preferences on its first frame. Whoever changes it (name,
// avatar, frame, level, experience, social id) calls SaveProfile.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "accounts/profile/Experience.h"
#include "accounts/profile/ProfileInfo.h"
#include "accounts/profile/UserData.h"
#include "engine/core/Component.h"
#include "engine/core/Result.h"
#include "engine/core/Singleton.h"

namespace quorrel {

class ProfileHandler : public engine::Cloneable<ProfileHandler>, public engine::DeviceSingleton<ProfileHandler> {
 public:
  using ProfileListener = std::function<void(const ProfileInfo&)>;
  using Listener = std::function<void()>;

  // Preferences keys of this handler besides the blocks.
  static constexpr std::string_view kProfileKey = "Profile";
  static constexpr std::string_view kOfflineKey = "Offline";
  static constexpr std::string_view kUserIdKey = "UserId";

  ProfileInfo& Profile() { return profile_; }
  const ProfileInfo& Profile() const { return profile_; }

  // OnProfileUpdate: raised by every SaveProfile. The result removes the listener again.
  int AddProfileListener(ProfileListener listener);
  // Raised at the end of LoadDefaultData, when the data is that of a fresh guest.
  int AddDefaultDataListener(Listener listener);
  void RemoveListener(int id);

  // Rebuilds the profile and every block from the preferences. A damaged profile gives a fresh
  // guest profile; the blocks are loaded all the same.
  void LoadLocally();
  // Raises OnProfileUpdate, then SaveLocally.
  bool SaveProfile();
  // Writes the profile, every block and the wallet to the preferences file; false when the file
  // could not be written (the previous file then stays).
  bool SaveLocally();
  // Marks the data as saved while an upload was wanted but no account was signed in.
  bool SaveOfflineData();
  void LoadDefaultProfile();
  // A fresh guest: no match to rejoin, an empty preferences store, a guest profile, every block
  // at its defaults (the daily tasks excepted) and the wallet's defaults. Callers then SaveProfile.
  void LoadDefaultData();

  // Adds experience by the level rule and stores the outcome in the profile (not saved yet). The
  // result is what the game-over screen animates and rewards, so both agree with what is stored.
  ExperienceGain AddExperience(std::int32_t points);

  // The profile map, then the wallet, then every block in order.
  UserData GetFullUserData() const;
  // The keys that differ from syncedData. With assignSynced, syncedData becomes the full user data
  // and "Offline" is cleared.
  UserData GetModifiedData(bool assignSynced);
  // After an upload of these keys succeeded: they are now what the cloud holds, and nothing is
  // pending offline any more.
  void MarkUploaded(const UserData& uploaded);
  // The next change set is the whole data.
  void MarkFullDataToUpload() { syncedData_ = UserData::object(); }
  void MarkCurrentDataAsSynced() { syncedData_ = GetFullUserData(); }
  const UserData& SyncedData() const { return syncedData_; }

  // Replaces all local data by an account's cloud document and saves it. The document's profile is
  // checked first: a document without a readable profile changes nothing and gives the error.
  engine::Status SetServerData(const UserData& data, std::string_view accountId);

  // The cloud flows (ProfileSync.cpp). SetSyncedData takes the account's document just read: it
  // becomes syncedData, and it replaces the local data, after asking when the local data was saved
  // offline (the conflict questions). ApplyServerData is SetServerData for the signed-in account
  // with the question closed and the online connection told.
  void SetSyncedData(const UserData& data);
  engine::Status ApplyServerData(const UserData& data);
  // Another device took the account: a fresh guest, the main menu and the "LOGGED OUT!" notice.
  engine::Routine ForcedLogout();
  // The account's device record names another device: asks whether to move the account here.
  // Yes claims the account for this device; no signs out without uploading, and resets the local
  // data when it belonged to an account.
  engine::Routine DifferentDeviceLinked();

  static bool IsValidEmail(std::string_view text);
  // The key's value as a whole number, or the fallback when it is absent or not a number.
  static std::int32_t GetInt(const UserData& map, std::string_view key, std::int32_t fallback);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void ApplyBlocks(const UserData* data, bool isReset);
  template <class Fn, class... Args>
  static void Raise(const std::vector<std::pair<int, Fn>>& listeners, const Args&... args);

  ProfileInfo profile_;
  UserData syncedData_ = UserData::object();
  int nextListenerId_ = 1;
  std::vector<std::pair<int, ProfileListener>> profileListeners_;
  std::vector<std::pair<int, Listener>> defaultDataListeners_;
};

}  // namespace quorrel
