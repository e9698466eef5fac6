#pragma once
// The chosen entry of a kind that takes one at a time (deck backs, avatar frames, themes) and the
// ids unlocked so far, with their saved form: the selection always as one decimal text, the
// unlocked list only when it is not empty.
#include <string_view>

#include "collections/handlers/SavedIds.h"

namespace quorrel {

struct SingleSelection {
  std::int32_t selected = 0;
  IdList unlocked;

  void Write(UserData& data, std::string_view selectedKey, std::string_view unlockedKey) const {
    WriteSingleId(data, selectedKey, selected);
    WriteIdListIfAny(data, unlockedKey, unlocked);
  }
  // Without data, or for a missing member, the defaults: entry 0 and nothing unlocked.
  void Read(const UserData* data, std::string_view selectedKey, std::string_view unlockedKey, std::string_view owner) {
    selected = data ? ReadSingleId(*data, selectedKey, owner).value_or(0) : 0;
    unlocked = data ? ReadIdList(*data, unlockedKey, owner).value_or(IdList{}) : IdList{};
  }
};

}  // namespace quorrel
