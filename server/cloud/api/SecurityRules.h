#pragma once
// Who may read, write and delete which document, and what a written document may hold.
//  - "users"/{uid}, "devices"/{uid}: only the signed-in owner (guests' anonymous accounts too).
//  - "push"/{uid}: the owner reads; only the server writes (the operator's push messages).
//  - the leaderboard collections: anyone reads; only the server writes; only the administrator deletes.
//  - any other collection does not exist.
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "server/cloud/api/ApiContext.h"

namespace cloud {

enum class DocOperation { Read, Write, Delete };

bool IsLeaderboardCollection(std::string_view collection);
// 404 for an unknown collection, 400 for an id that is not one.
std::optional<Refusal> CheckDocumentName(const DocKey& key);
// 401 without a caller where one is needed, 403 for somebody else's document.
std::optional<Refusal> CheckDocumentAccess(const DocKey& key, DocOperation operation, const std::optional<Caller>& caller);
// The fields of a merge: names, value types and sizes.
std::optional<Refusal> CheckDocumentFields(const DocKey& key, const nlohmann::json& fields);
std::size_t MaxDocumentBytes(const DocKey& key);

}  // namespace cloud
