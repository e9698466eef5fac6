/*
 * Builds the quoted text byte by byte, escaping the backslash too, so that a real escape cannot be
 * confused with literal text.
 */
#include "engine/core/LogQuote.h"

#include <cstdio>

namespace engine {

std::string QuoteForLog(std::string_view data) {
  std::string shown;
  for (const char c : data.substr(0, kQuotedBytes)) {
    if (c >= ' ' && c <= '~' && c != '\\') {
      shown += c;
    } else {
      char escaped[8];
      // Where char is signed, 0xFF would otherwise widen to FFFFFFFF.
      std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned>(static_cast<unsigned char>(c)));
      shown += escaped;
    }
  }
  if (data.size() > kQuotedBytes) shown += "...";
  return shown;
}

}  // namespace engine
