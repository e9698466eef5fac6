#pragma once
// Lookups every collection handler makes on its catalogue, and the uniform draw of rewards.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "collections/handlers/SavedIds.h"
#include "common/Enums.h"
#include "engine/core/Device.h"

namespace quorrel {

// The first entry with that id, or none.
template <class Info>
const Info* FindEntry(const std::vector<Info>& entries, std::int32_t id) {
  const auto it = std::find_if(entries.begin(), entries.end(), [id](const Info& e) { return e.id == id; });
  return it == entries.end() ? nullptr : &*it;
}

// The entries whose ids are listed, in catalogue order.
template <class Info>
std::vector<const Info*> EntriesIn(const std::vector<Info>& entries, const IdList& ids) {
  std::vector<const Info*> found;
  for (const Info& entry : entries) {
    if (HasId(ids, entry.id)) found.push_back(&entry);
  }
  return found;
}

// A uniformly drawn entry of those that belong to the asked rarity. When none does, the next
// lower rarity is tried, down to Common; none when the whole catalogue has nothing to give.
template <class Info>
const Info* DrawReward(const std::vector<Info>& entries, RarityType rarity,
                       const std::function<bool(const Info&, RarityType)>& belongs) {
  for (int r = static_cast<int>(rarity); r >= 0; --r) {
    std::vector<const Info*> pool;
    for (const Info& entry : entries) {
      if (belongs(entry, static_cast<RarityType>(r))) pool.push_back(&entry);
    }
    if (!pool.empty()) {
      return pool[static_cast<std::size_t>(engine::CurrentDevice().Random().Range(0, static_cast<int>(pool.size())))];
    }
  }
  return nullptr;
}

}  // namespace quorrel
