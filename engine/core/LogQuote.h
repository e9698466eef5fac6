#pragma once
// Outside data quoted in a log line: at most kQuotedBytes of it, printable ASCII as it is and every
// other byte as \xNN (so no text can forge a line of its own or hide in it), "..." when cut. A
// crafted file or message must not fill the log.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

inline constexpr std::size_t kQuotedBytes = 64;

std::string QuoteForLog(std::string_view data);

}  // namespace engine
