/*
 * Checks and folds user ids, and keeps lists of them as JSON text in the preferences.
 * NormalisedUserId is the way in for outside text, and LoadUserIdList runs each stored entry
 * through it again, so a list edited by hand comes back valid. SaveUserIdList writes the ids as
 * given, without checking them.
 */
#include "social/friends/UserIdList.h"

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

#include "accounts/prefs/AppPrefs.h"
#include "engine/core/Device.h"
#include "engine/core/JsonLimits.h"

namespace quorrel {

bool IsValidUserId(std::string_view id) {
  if (id.empty() || id.size() > kMaxUserIdLength) return false;
  // The cast is needed because std::isalnum is undefined for negative values, which a signed char
  // holds for bytes above 127.
  return std::all_of(id.begin(), id.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
  });
}

std::optional<std::string> NormalisedUserId(std::string_view typed) {
  const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!typed.empty() && blank(typed.front())) typed.remove_prefix(1);
  while (!typed.empty() && blank(typed.back())) typed.remove_suffix(1);
  if (!IsValidUserId(typed)) return std::nullopt;
  std::string id(typed);
  std::transform(id.begin(), id.end(), id.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return id;
}

std::vector<std::string> LoadUserIdList(std::string_view key) {
  std::vector<std::string> ids;
  const std::string stored = AppPrefs::GetString(key, "");
  if (stored.empty()) return ids;
  auto parsed = engine::ParseBoundedJson(stored, engine::kReceivedJsonLimits);
  if (!parsed || !parsed.value().is_array()) {
    engine::DeviceLog().Warning("\"" + std::string(key) + "\" is not a list of user ids; read as empty");
    return ids;
  }
  std::size_t dropped = 0;
  for (const auto& entry : parsed.value()) {
    auto id = entry.is_string() ? NormalisedUserId(entry.get<std::string>()) : std::nullopt;
    // The search compares folded ids, so ["Amy", "amy"] gives one "amy" and counts one dropped
    // entry; the first occurrence keeps its place.
    if (!id || std::find(ids.begin(), ids.end(), *id) != ids.end()) {
      ++dropped;
      continue;
    }
    ids.push_back(std::move(*id));
  }
  if (dropped > 0) {
    engine::DeviceLog().Warning("\"" + std::string(key) + "\": dropped " + std::to_string(dropped) + " entries that are not user ids");
  }
  return ids;
}

void SaveUserIdList(std::string_view key, const std::vector<std::string>& ids) {
  AppPrefs::SetString(key, nlohmann::json(ids).dump());
  AppPrefs::Save();
}

}  // namespace quorrel
