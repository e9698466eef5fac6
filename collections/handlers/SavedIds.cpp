/*
 * Converts id lists and single ids to and from their saved form, and holds the small set
 * operations the collections share. Reading reports bad content in the log and carries on with
 * what is usable. ReadIdList adds through AddId, so a loaded list has no id twice and keeps the
 * saved order.
 */
#include "collections/handlers/SavedIds.h"

#include <algorithm>
#include <string>

#include "engine/core/Device.h"

namespace quorrel {

std::optional<IdList> ReadIdList(const UserData& data, std::string_view key, std::string_view owner) {
  const UserData* list = ReadList(data, key);
  if (!list) {
    // A missing member is ordinary, since WriteIdListIfAny leaves empty lists out; only one of the
    // wrong type is worth a warning.
    if (data.is_object() && data.contains(key)) {
      engine::DeviceLog().Warning(std::string(owner) + ": \"" + std::string(key) + "\" is not a list; it is ignored");
    }
    return std::nullopt;
  }
  IdList ids;
  for (const UserData& element : *list) {
    const auto id = ReadIntValue(element, 0);
    if (!id) {
      engine::DeviceLog().Warning(std::string(owner) + ": skipped \"" + std::string(key) + "\" element " + ToJsonText(element) +
                                  ", which is not an id");
      continue;
    }
    // From "3", "x", "3", "5" the result is 3, 5: "x" is logged and skipped, and the second "3" is
    // already present.
    AddId(ids, *id);
  }
  return ids;
}

std::optional<std::int32_t> ReadSingleId(const UserData& data, std::string_view key, std::string_view owner) {
  const auto id = ReadInt(data, key, 0);
  // An empty result alone does not tell a missing member from a bad one, so the key is looked up
  // before warning.
  if (!id && data.is_object() && data.contains(key)) {
    engine::DeviceLog().Warning(std::string(owner) + ": \"" + std::string(key) + "\" is not an id; the default is used");
  }
  return id;
}

void WriteIdList(UserData& data, std::string_view key, const IdList& ids) {
  UserData list = UserData::array();
  for (std::int32_t id : ids) list.push_back(IntText(id));
  data[std::string(key)] = std::move(list);
}

void WriteIdListIfAny(UserData& data, std::string_view key, const IdList& ids) {
  // With an empty list, a member already in data under this key stays as it is.
  if (!ids.empty()) WriteIdList(data, key, ids);
}

void WriteSingleId(UserData& data, std::string_view key, std::int32_t id) { data[std::string(key)] = IntText(id); }

bool HasId(const IdList& ids, std::int32_t id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

void AddId(IdList& ids, std::int32_t id) {
  if (!HasId(ids, id)) ids.push_back(id);
}

void RemoveId(IdList& ids, std::int32_t id) {
  const auto it = std::find(ids.begin(), ids.end(), id);
  // Erasing the end iterator is undefined, so an absent id must stop here. The order of the other
  // ids is kept.
  if (it != ids.end()) ids.erase(it);
}

}  // namespace quorrel
