#pragma once
// The counted items a player holds, in the order they first arrived. Entries are never removed: a
// count that reaches 0 stays, and is saved as such.
//
// Saved form: a list of texts, one per entry, the id followed by its count ("R1", "H10", "G2").
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "accounts/profile/UserData.h"
#include "economy/inventory/ItemInfo.h"

namespace quorrel {

class ItemCounts {
 public:
  // One rename card and ten room cards.
  static ItemCounts Defaults();

  std::int32_t Count(ItemId id) const;
  bool Has(ItemId id) const { return Find(id) != nullptr; }
  // Adds count (above 0) to the entry, creating it at the end; false for a count that is not
  // above 0 or that the entry cannot hold.
  bool Add(ItemId id, std::int32_t count);
  // One less, when the entry holds at least one.
  bool Take(ItemId id);
  const std::vector<std::pair<ItemId, std::int32_t>>& Entries() const { return entries_; }

  UserData ToList() const;
  // The defaults, then every readable element of the list in order, each replacing its id's count
  // (a later duplicate wins). Elements that are not an id followed by a whole number are skipped;
  // a count below 0 reads as 0. Every skipped or corrected element is logged.
  static ItemCounts FromList(const UserData& list);

 private:
  std::int32_t* Find(ItemId id);
  const std::int32_t* Find(ItemId id) const;
  void Set(ItemId id, std::int32_t count);

  std::vector<std::pair<ItemId, std::int32_t>> entries_;
};

}  // namespace quorrel
