/*
 * Looks up query values and builds JSON answers, a failure being a body with its code under
 * "error".
 */
#include "server/cloud/api/ApiMessage.h"

namespace cloud {

// The first match wins when a name repeats; a present but empty value is an empty string, not
// nullopt.
std::optional<std::string> ApiRequest::QueryValue(std::string_view name) const {
  for (const auto& [key, value] : query) {
    if (key == name) return value;
  }
  return std::nullopt;
}

ApiResponse ApiResponse::Json(int status, nlohmann::json body) {
  ApiResponse response;
  response.status = status;
  response.body = std::move(body);
  return response;
}

ApiResponse ApiResponse::Fail(int status, std::string_view code) {
  return Json(status, nlohmann::json{{"error", code}});
}

}  // namespace cloud
