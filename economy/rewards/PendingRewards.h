#pragma once
// Prizes that are owed but not yet paid, kept in the preferences under "PendingRewards" so that a
// prize survives a kill between the moment its cost was taken (a free spin, a scratched card) and
// the moment the player collects it. They are also a block of the user data (member "OP", see
// OwedPrizesBlock), so the account's cloud copy holds each debt together with the cost it followed,
// and loading that copy neither drops a debt nor brings back a paid one. Owe records a prize in memory; the caller takes the cost and
// saves once, so the cost and the debt land together. Pay settles a debt and saves once, so the
// prize and the end of the debt land together. A restart therefore finds every prize either owed
// (shown again) or paid, never both and never neither.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "accounts/profile/UserData.h"
#include "economy/rewards/Prize.h"

namespace quorrel {

struct OwedPrize {
  std::int64_t ticket = 0;
  Prize prize;
  std::string description;  // what the reward popup says with it
};

class PendingRewards {
 public:
  static constexpr std::string_view kPrefsKey = "PendingRewards";
  static constexpr std::string_view kSerialKey = "PendingRewardsSerial";
  static constexpr std::string_view kDataKey = "OP";
  static constexpr std::size_t kMaxOwed = 64;

  // Records the debt (not saved); its ticket.
  static std::int64_t Owe(const Prize& prize, std::string_view description);
  static bool IsOwed(std::int64_t ticket);
  static std::optional<OwedPrize> Find(std::int64_t ticket);
  // Every debt, oldest first. Stored entries that are malformed are dropped with a log line.
  static std::vector<OwedPrize> All();
  // Pays the prize, forgets the debt and saves; false, paying nothing, when it is not owed. A
  // prize the player can no longer receive (its entry left the catalogue) is forgotten, logged.
  static bool Pay(std::int64_t ticket);

  // The block's two operations: every debt under "OP" (an empty list when none, so a paid debt
  // leaves the cloud copy too); and every debt replaced from "OP", none when given no map.
  static UserData GetOwedData(UserData data);
  static void SetOwedData(const UserData* data);
  // Debts stored before they were synced are a bare list; they are rewritten as the block's map,
  // which is all the profile's load reads.
  static void UpgradeStoredForm();

 private:
  static void Store(const std::vector<OwedPrize>& owed);
};

}  // namespace quorrel
