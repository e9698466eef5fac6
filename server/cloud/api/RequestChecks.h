#pragma once
// Checks of outside input where it enters: bodies, names, ids, e-mails and field values.
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Result.h"

namespace cloud {

inline constexpr std::size_t kMaxBodyBytes = 1024 * 1024;
inline constexpr int kMaxJsonDepth = 32;

// The body as a JSON object; the error's message is the answer's error code.
engine::Result<nlohmann::json> ParseJsonBody(std::string_view body);

// [A-Za-z0-9_-]{1,64}
bool IsValidId(std::string_view id);
// Trimmed, lower-cased and checked: local@domain.tld, at most 254 bytes; empty when invalid.
std::string NormalisedEmail(std::string_view email);

// Reads a field of an object, or fails with "invalid_request".
engine::Result<std::string> TextField(const nlohmann::json& object, std::string_view name, std::size_t maxBytes,
                                      bool required = true);

std::string PercentDecode(std::string_view text);
// "a=1&b=x%20y" as decoded name and value pairs, in order.
std::vector<std::pair<std::string, std::string>> ParseQueryString(std::string_view query);
std::string PercentEncode(std::string_view text);

}  // namespace cloud
