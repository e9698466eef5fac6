/*
 * Decides whether a request for a document may go on, in separate checks that return a Refusal, or
 * nullopt when they have no objection. The name check settles which collections exist and what
 * their ids look like, the access check compares the caller with the key, and the field check
 * looks at what a merge would write. The access check does not itself refuse an unknown
 * collection: it treats whatever is not a leaderboard as owned by the uid in the key, so it relies
 * on the name check for that. Nothing is kept between calls.
 */
#include "server/cloud/api/SecurityRules.h"

#include <algorithm>
#include <array>

#include "server/cloud/api/RequestChecks.h"

namespace cloud {

namespace {

constexpr std::array<std::string_view, 9> kLeaderboards = {
    "daily_leaderboard",         "leaderboard",          "daily_singleplayer_leaderboard",
    "singleplayer_leaderboard",  "daily_private_leaderboard", "private_leaderboard",
    "vip_leaderboard",           "vip_singleplayer_leaderboard", "vip_private_leaderboard"};
constexpr std::size_t kMaxFieldNameBytes = 64;
constexpr std::size_t kMaxFields = 256;
constexpr std::size_t kMaxDeviceIdBytes = 128;

bool IsOwnCollection(std::string_view collection) { return collection == "users" || collection == "devices"; }
// An account's push messages: its owner reads and listens, only the server writes.
bool IsPushCollection(std::string_view collection) { return collection == "push"; }

// A leaderboard's documents are periods: 8 digits (a day) or 6 (a week).
bool IsPeriodId(std::string_view id) {
  // Tests length and digits, not the calendar: "20240131" and "202405" pass, "2024-01-31" fails
  // with its 10 characters.
  return (id.size() == 8 || id.size() == 6) && std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool IsFieldName(std::string_view name) {
  return !name.empty() && name.size() <= kMaxFieldNameBytes && IsValidId(name);
}

}  // namespace

bool IsLeaderboardCollection(std::string_view collection) {
  return std::find(kLeaderboards.begin(), kLeaderboards.end(), collection) != kLeaderboards.end();
}

std::optional<Refusal> CheckDocumentName(const DocKey& key) {
  if (IsOwnCollection(key.collection) || IsPushCollection(key.collection)) {
    if (!IsValidId(key.id)) return Refusal{400, "invalid_id"};
    return std::nullopt;
  }
  if (IsLeaderboardCollection(key.collection)) {
    if (!IsPeriodId(key.id)) return Refusal{400, "invalid_id"};
    return std::nullopt;
  }
  return Refusal{404, "not_found"};
}

std::optional<Refusal> CheckDocumentAccess(const DocKey& key, DocOperation operation,
                                           const std::optional<Caller>& caller) {
  if (IsLeaderboardCollection(key.collection)) {
    if (operation == DocOperation::Read) return std::nullopt;
    if (!caller) return Refusal{401, "unauthorized"};
    // The administrator may delete but not write here; a write by any caller falls through to 403.
    if (operation == DocOperation::Delete && caller->admin) return std::nullopt;
    return Refusal{403, "forbidden"};
  }
  if (!caller) return Refusal{401, "unauthorized"};
  if (caller->account.uid != key.id) return Refusal{403, "forbidden"};
  if (IsPushCollection(key.collection) && operation != DocOperation::Read) return Refusal{403, "forbidden"};
  return std::nullopt;
}

std::optional<Refusal> CheckDocumentFields(const DocKey& key, const nlohmann::json& fields) {
  const Refusal invalid{400, "invalid_field"};
  if (!fields.is_object() || fields.empty() || fields.size() > kMaxFields) return invalid;
  if (key.collection == "devices") {
    for (const auto& [name, value] : fields.items()) {
      // Keys in a JSON object are unique and the object is not empty, so passing this loop means
      // exactly one field, "D".
      if (name != "D" || !value.is_string() || value.get_ref<const std::string&>().size() > kMaxDeviceIdBytes) {
        return invalid;
      }
    }
    return std::nullopt;
  }
  // The game never deletes a field; a null would only lose a block.
  for (const auto& [name, value] : fields.items()) {
    if (!IsFieldName(name) || value.is_null()) return invalid;
  }
  return std::nullopt;
}

std::size_t MaxDocumentBytes(const DocKey& key) {
  if (key.collection == "devices") return 1024;
  if (key.collection == "users") return 64 * 1024;
  // Leaderboards and push documents have no smaller limit of their own.
  return kMaxBodyBytes;
}

}  // namespace cloud
