/*
 * Keeps item counts as a short list of id and count pairs, searched from the front. Changes pass
 * through checks that hold a count between 0 and the 32-bit maximum, and an id has one entry
 * because Set overwrites before it appends. The list form is written in entry order and read back
 * over the defaults, so an item missing from a saved list keeps its default count.
 */
#include "economy/inventory/ItemCounts.h"

#include <algorithm>
#include <limits>
#include <string>

#include "accounts/prefs/PrefsValue.h"
#include "engine/core/Device.h"
#include "engine/core/LogQuote.h"

namespace quorrel {

ItemCounts ItemCounts::Defaults() {
  ItemCounts counts;
  counts.entries_ = {{u'R', 1}, {u'H', 10}};
  return counts;
}

// The pointer leads into the vector, so it must not be kept across a Set that may append.
const std::int32_t* ItemCounts::Find(ItemId id) const {
  const auto it = std::find_if(entries_.begin(), entries_.end(), [id](const auto& entry) { return entry.first == id; });
  return it == entries_.end() ? nullptr : &it->second;
}

// as_const selects the const overload; without it this method would call itself without end.
// Casting const away is allowed because the object here is not const.
std::int32_t* ItemCounts::Find(ItemId id) { return const_cast<std::int32_t*>(std::as_const(*this).Find(id)); }

std::int32_t ItemCounts::Count(ItemId id) const {
  const std::int32_t* count = Find(id);
  return count ? *count : 0;
}

void ItemCounts::Set(ItemId id, std::int32_t count) {
  if (std::int32_t* existing = Find(id)) {
    *existing = count;
  } else {
    entries_.emplace_back(id, count);
  }
}

bool ItemCounts::Add(ItemId id, std::int32_t count) {
  // Id 0 is refused because ReadItemId does not accept it, so such an entry could not be read back
  // after saving.
  if (count <= 0 || id == 0) return false;
  const std::int32_t current = Count(id);
  // Subtracting on the right keeps the test itself from overflowing. With 2147483647 held, adding
  // 1 compares against 2147483646 and is refused, leaving the count unchanged.
  if (current > std::numeric_limits<std::int32_t>::max() - count) return false;
  Set(id, current + count);
  return true;
}

bool ItemCounts::Take(ItemId id) {
  std::int32_t* count = Find(id);
  if (!count || *count <= 0) return false;
  --*count;
  return true;
}

UserData ItemCounts::ToList() const {
  UserData list = UserData::array();
  for (const auto& [id, count] : entries_) list.push_back(ItemIdText(id) + std::to_string(count));
  return list;
}

ItemCounts ItemCounts::FromList(const UserData& list) {
  ItemCounts counts = Defaults();
  auto& log = engine::DeviceLog();
  for (const UserData& element : list) {
    // An element that is not text is turned into JSON text only so that the warning can show it.
    const std::string text = element.is_string() ? element.get<std::string>() : ToJsonText(element);
    const auto id = element.is_string() ? ReadItemId(text) : std::nullopt;
    // The count starts after the bytes the id took: "H10" gives H with length 1, then "10".
    const auto count = id ? ParseInt32(std::string_view(text).substr(id->second)) : std::nullopt;
    if (!count) {
      log.Warning("Inventory: the saved entry \"" + engine::QuoteForLog(text) + "\" is not an item id and a count; skipped");
      continue;
    }
    if (*count < 0) log.Warning("Inventory: the saved entry \"" + engine::QuoteForLog(text) + "\" has a count below 0; 0 is used");
    counts.Set(id->first, std::max(*count, 0));
  }
  return counts;
}

}  // namespace quorrel
