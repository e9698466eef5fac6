/*
 * Builds an upload map by looking up each current key in the synced map and copying those that are
 * new or differ.
 */
#include "accounts/profile/ChangeSet.h"

namespace quorrel {

namespace {

std::string ValueText(const UserData& value) {
  return value.is_string() ? value.get<std::string>() : ToJsonText(value);
}

bool Unchanged(const UserData& old, const UserData& now) {
  if (old.is_object() || old.is_array()) return old.type() == now.type() && ToJsonText(old) == ToJsonText(now);
  // A null is reported even against a null. The number 5 and the string "5" have equal texts, so
  // they count as unchanged.
  return !old.is_null() && !now.is_null() && ValueText(old) == ValueText(now);
}

}  // namespace

UserData ChangedKeys(const UserData& current, const UserData& synced) {
  UserData changes = UserData::object();
  for (const auto& [key, value] : current.items()) {
    const auto old = synced.is_object() ? synced.find(key) : synced.end();
    if (old != synced.end() && Unchanged(*old, value)) continue;
    changes[key] = value;
  }
  return changes;
}

}  // namespace quorrel
