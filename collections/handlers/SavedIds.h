#pragma once
// The saved form of a collection: lists of ids as decimal texts, and single ids as one decimal
// text. What is read came from a file or the cloud: an element that is not a whole number in the
// id range is skipped (with a log line) and the rest of the list is kept; duplicates are dropped.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "accounts/profile/UserData.h"

namespace quorrel {

using IdList = std::vector<std::int32_t>;

// Nothing when the member is missing or not a list; owner names the collection in log lines.
std::optional<IdList> ReadIdList(const UserData& data, std::string_view key, std::string_view owner);
// Nothing when the member is missing or not a whole number from 0.
std::optional<std::int32_t> ReadSingleId(const UserData& data, std::string_view key, std::string_view owner);

void WriteIdList(UserData& data, std::string_view key, const IdList& ids);
// Only when the list is not empty.
void WriteIdListIfAny(UserData& data, std::string_view key, const IdList& ids);
void WriteSingleId(UserData& data, std::string_view key, std::int32_t id);

bool HasId(const IdList& ids, std::int32_t id);
// Appends unless present.
void AddId(IdList& ids, std::int32_t id);
// Removes the first occurrence.
void RemoveId(IdList& ids, std::int32_t id);

}  // namespace quorrel
