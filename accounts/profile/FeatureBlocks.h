#pragma once
// The features that write their own keys into the full user data plug in here: each one registers
// a block under its preferences key, and the wallet registers its balances. The profile handler
// saves, restores, uploads and resets them all through this registry, in one fixed order.
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "accounts/profile/UserData.h"
#include "engine/core/Result.h"

namespace quorrel {

// One feature's part of the user data. `get` adds the feature's keys to the map it is given (a
// new one when the caller has none) and returns it; `set` replaces the feature's whole state from
// a map holding its keys, and resets it to its defaults when given none. `set` checks every value
// it reads: a bad value gives the defaults and a log line.
struct FeatureBlock {
  std::string prefsKey;  // where its map is kept locally, as a JSON text
  std::function<UserData(UserData)> get;
  std::function<void(const UserData*)> set;
  bool resetWithProfile = true;  // false: a reset to a fresh guest leaves it as it is
};

// The balances sit in the user data beside the profile, but locally as integers of their own.
struct WalletLink {
  std::function<void(UserData&)> addTo;           // its keys into the full user data
  std::function<void(const UserData&)> takeFrom;  // a member that is present replaces its balance
  std::function<void()> writePrefs;               // into the preferences, without writing the file
  std::function<void()> loadPrefs;                // from the preferences, defaults when absent
};

class FeatureBlocks {
 public:
  // Every block key, in the order blocks are loaded, saved and placed in the user data.
  static std::span<const std::string_view> Order();

  // Fails for a key outside Order() or one already taken. A block that arrives after the local
  // profile was loaded is given its stored map at once.
  static engine::Status Register(FeatureBlock block);
  static void Unregister(std::string_view prefsKey);
  // The registered blocks, in Order().
  static const std::vector<FeatureBlock>& All();

  static void SetWallet(WalletLink wallet);
  static void ClearWallet();
  static const WalletLink* Wallet();
};

}  // namespace quorrel
