#pragma once
// A request to the backend and its answer as plain values: the HTTP server and the game's embedded
// backend both hand these to the same handlers.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace cloud {

class LaterAnswer;

struct ApiRequest {
  std::string method;  // "GET", "POST", "PATCH", "DELETE"
  std::string path;    // without the query, still percent-encoded
  std::vector<std::pair<std::string, std::string>> query;  // decoded
  std::string authorization;  // the Authorization header
  std::string contentType;
  std::string body;
  std::string peer;  // the caller's address, for rate limits

  std::optional<std::string> QueryValue(std::string_view name) const;
};

struct ApiResponse {
  int status = 200;
  nlohmann::json body;  // null: no JSON body
  std::string html;     // a page for a browser instead of JSON
  std::string png;      // a picture instead of JSON
  std::string location; // where a redirect points
  std::string file;     // a served file's bytes instead of JSON, of this contentType
  std::string contentType;
  // A listen that found nothing new yet: ask again once this document changed or waitMs passed.
  std::optional<std::string> waitFor;
  std::int64_t waitMs = 0;
  // Work that finishes on another thread: the real answer comes through this (CloudApi::Start).
  std::shared_ptr<LaterAnswer> later;
  std::int64_t retryAfterSeconds = 0;  // a refusal for now: when to ask again (0: no advice)
  std::string uid;  // the signed-in caller, for the log line; empty for a guest

  static ApiResponse Json(int status, nlohmann::json body);
  static ApiResponse Fail(int status, std::string_view code);
};

}  // namespace cloud
