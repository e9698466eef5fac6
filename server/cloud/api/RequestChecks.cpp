/*
 * Turns raw request text into checked values, and refuses or reports as empty what does not fit.
 * JSON bodies pass through ParseJsonBody first, and TextField then reads single fields out of the
 * parsed object. The query parser splits before it decodes, using the same percent rules that
 * PercentEncode writes. The functions keep no state, so they can be called from several threads.
 */
#include "server/cloud/api/RequestChecks.h"

#include "engine/core/JsonLimits.h"

#include <algorithm>
#include <cctype>

namespace cloud {

namespace {

bool IsIdChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

engine::Result<nlohmann::json> ParseJsonBody(std::string_view body) {
  if (body.size() > kMaxBodyBytes) return engine::Error{"too_large"};
  // Measured on the raw text, so a deeply nested body is refused before a tree is built from it.
  // The size check comes first and bounds this scan.
  if (engine::JsonContainerNesting(body) > kMaxJsonDepth) return engine::Error{"too_deep"};
  // The false turns exceptions off; a syntax error comes back as a discarded value, tested next.
  nlohmann::json parsed = nlohmann::json::parse(body, nullptr, false);
  if (parsed.is_discarded()) return engine::Error{"invalid_json"};
  if (!parsed.is_object()) return engine::Error{"invalid_request"};
  return parsed;
}

bool IsValidId(std::string_view id) {
  return !id.empty() && id.size() <= 64 && std::all_of(id.begin(), id.end(), IsIdChar);
}

std::string NormalisedEmail(std::string_view email) {
  while (!email.empty() && std::isspace(static_cast<unsigned char>(email.front()))) email.remove_prefix(1);
  while (!email.empty() && std::isspace(static_cast<unsigned char>(email.back()))) email.remove_suffix(1);
  // The length counts after trimming, so surrounding spaces do not use it up.
  if (email.empty() || email.size() > 254) return {};
  const std::size_t at = email.find('@');
  if (at == std::string_view::npos || at == 0 || email.find('@', at + 1) != std::string_view::npos) return {};
  const std::string_view domain = email.substr(at + 1);
  const std::size_t dot = domain.rfind('.');
  if (dot == std::string_view::npos || dot == 0 || dot + 1 == domain.size()) return {};
  std::string normalised;
  for (const char c : email) {
    const auto byte = static_cast<unsigned char>(c);
    // Control bytes and inner spaces would break the address out of a mail header line. Bytes from
    // 0x7F up go too, so tolower sees plain ASCII only.
    if (byte <= ' ' || byte >= 0x7F || c == '<' || c == '>' || c == '"' || c == '\\' || c == ',') return {};
    normalised += static_cast<char>(std::tolower(byte));
  }
  return normalised;
}

engine::Result<std::string> TextField(const nlohmann::json& object, std::string_view name, std::size_t maxBytes,
                                      bool required) {
  const auto found = object.find(name);
  if (found == object.end()) {
    if (required) return engine::Error{"invalid_request"};
    return std::string();
  }
  if (!found->is_string()) return engine::Error{"invalid_request"};
  const auto& text = found->get_ref<const std::string&>();
  // JSON can carry a zero byte as an escape, and C functions would cut the text there.
  if (text.size() > maxBytes || text.find('\0') != std::string::npos) return engine::Error{"invalid_request"};
  return text;
}

std::string PercentDecode(std::string_view text) {
  std::string decoded;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Needs two characters after the sign: "%41" gives 4 * 16 + 1 = 65, "A". A cut-off "%4" or a
    // bad "%zz" is kept as it stands.
    if (text[i] == '%' && i + 2 < text.size()) {
      const int high = HexValue(text[i + 1]);
      const int low = HexValue(text[i + 2]);
      if (high >= 0 && low >= 0) {
        decoded += static_cast<char>(high * 16 + low);
        i += 2;
        continue;
      }
    }
    decoded += text[i] == '+' ? ' ' : text[i];
  }
  return decoded;
}

std::vector<std::pair<std::string, std::string>> ParseQueryString(std::string_view query) {
  std::vector<std::pair<std::string, std::string>> pairs;
  while (!query.empty()) {
    const std::size_t amp = query.find('&');
    const std::string_view pair = query.substr(0, amp);
    const std::size_t equals = pair.find('=');
    // Splitting comes before decoding, so an encoded "&" or "=" stays inside its value. "a=1=2"
    // gives "a" and "1=2"; a name without "=" gets an empty value.
    pairs.emplace_back(PercentDecode(pair.substr(0, equals)),
                       equals == std::string_view::npos ? "" : PercentDecode(pair.substr(equals + 1)));
    if (amp == std::string_view::npos) break;
    query.remove_prefix(amp + 1);
  }
  return pairs;
}

std::string PercentEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  for (const char c : text) {
    // Unsigned, because a negative char would index outside kHex once shifted.
    const auto byte = static_cast<unsigned char>(c);
    if (IsIdChar(c) || c == '.' || c == '~') {
      encoded += c;
    } else {
      encoded += '%';
      encoded += kHex[byte >> 4];
      encoded += kHex[byte & 15];
    }
  }
  return encoded;
}

}  // namespace cloud
