#pragma once
// Reads the HTTP "date" header exactly as "ddd, dd MMM yyyy HH:mm:ss GMT" (English day and month
// names, UTC), e.g. "Tue, 05 Mar 2024 14:03:09 GMT". Any other form, an impossible date or a day
// name that does not match the date gives nothing.
#include <chrono>
#include <optional>
#include <string_view>

namespace quorrel {

std::optional<std::chrono::sys_seconds> ParseHttpDate(std::string_view text);

}  // namespace quorrel
