#pragma once
// The chosen entries of a kind that takes several at once (emoticons, quick-chat messages): a
// selection of at most maxAllowed ids, in the order chosen, and the ids unlocked so far.
#include <cstddef>

#include "collections/handlers/SavedIds.h"

namespace quorrel {

struct MultiSelection {
  std::size_t maxAllowed = 0;
  IdList selected;
  IdList unlocked;

  bool IsSelected(std::int32_t id) const { return HasId(selected, id); }
  // False when the selection is full (ownership is the caller's test).
  bool Add(std::int32_t id) {
    if (selected.size() >= maxAllowed) return false;
    selected.push_back(id);
    return true;
  }
  void Remove(std::int32_t id) { RemoveId(selected, id); }
  // A loaded selection longer than allowed keeps its first maxAllowed ids.
  void Truncate() {
    if (selected.size() > maxAllowed) selected.resize(maxAllowed);
  }
};

}  // namespace quorrel
