/*
 * Converts the preferences table to one line of text and back. Writing escapes keys and values
 * before joining them with the separators; reading splits on the separators first and removes the
 * escapes from each field afterwards, an order that keeps separators inside a value from cutting
 * it. Problems with single entries go to the log and do not make either direction fail.
 */
#include "accounts/prefs/PrefsText.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/LogQuote.h"

namespace quorrel {

namespace {

const std::string kEntrySeparator = " " + std::string(PARAMETERS_SEPERATOR) + " ";
// The spaces are part of the separator. An escaped :: has a backslash before it, not a space, so
// it cannot match.
const std::string kFieldSeparator = " " + std::string(KEY_VALUE_SEPERATOR) + " ";
constexpr int kUnknownTypeCode = 5;

// Goes through the text once and does not search what it inserted, so replacing :: with \:: ends.
// An empty from would never advance.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  std::string result;
  result.reserve(text.size());
  std::size_t at = 0;
  for (std::size_t found; (found = text.find(from, at)) != std::string_view::npos; at = found + from.size()) {
    result.append(text.substr(at, found - at)).append(to);
  }
  return result.append(text.substr(at));
}

// Splits on every separator, left to right, keeping empty pieces.
std::vector<std::string_view> Split(std::string_view text, std::string_view separator) {
  std::vector<std::string_view> pieces;
  std::size_t at = 0;
  for (std::size_t found; (found = text.find(separator, at)) != std::string_view::npos; at = found + separator.size()) {
    pieces.push_back(text.substr(at, found - at));
  }
  pieces.push_back(text.substr(at));
  return pieces;
}

std::string Escaped(std::string_view separator) { return "\\" + std::string(separator); }

}  // namespace

std::string EscapeNonSeperators(std::string_view text) {
  // Backslashes are not escaped themselves: \:: becomes \\::, and removing one backslash restores
  // it. The two separators share no character, so escaping one cannot create the other.
  const std::string step = ReplaceAll(text, KEY_VALUE_SEPERATOR, Escaped(KEY_VALUE_SEPERATOR));
  return ReplaceAll(step, PARAMETERS_SEPERATOR, Escaped(PARAMETERS_SEPERATOR));
}

std::string DeEscapeNonSeperators(std::string_view text) {
  const std::string step = ReplaceAll(text, Escaped(KEY_VALUE_SEPERATOR), KEY_VALUE_SEPERATOR);
  return ReplaceAll(step, Escaped(PARAMETERS_SEPERATOR), PARAMETERS_SEPERATOR);
}

std::string Serialize(const PrefsTable& table, engine::Log& log) {
  std::string output;
  for (const auto& [key, value] : table) {
    // Each entry adds separators, so output is empty only before the first one, even when a key is
    // empty.
    if (!output.empty()) output += kEntrySeparator;
    const auto type = GetValueType(value);
    const std::string text = ValueText(value);
    if (!type) log.Error("Unknown Type: " + text + " :" + std::string(TypeName(value)));
    output += EscapeNonSeperators(key);
    output += kFieldSeparator;
    output += EscapeNonSeperators(text);
    output += kFieldSeparator;
    output += std::to_string(type ? static_cast<int>(*type) : kUnknownTypeCode);
  }
  return output;
}

PrefsTable Deserialize(std::string_view text, engine::Log& log) {
  PrefsTable table;
  for (const std::string_view piece : Split(text, kEntrySeparator)) {
    const auto fields = Split(piece, kFieldSeparator);
    // An empty text also ends here, since splitting it gives one empty piece, and the table stays
    // empty.
    if (fields.size() < 3) break;
    if (fields.size() > 3) {
      log.Warning("PlayerPrefs::Deserialize() parameterContent has " + std::to_string(fields.size()) + " elements");
    }
    const std::string key = DeEscapeNonSeperators(fields[0]);
    const auto code = ParseInt32(fields[2]);
    // The slot is created and cleared before the checks, so a bad entry still keeps its key. When
    // a key repeats, the last entry counts, even if its value is unreadable.
    PrefsValue& slot = table[key];
    slot = std::monostate{};
    // The range is checked before the cast below, so only known codes become a type.
    if (!code || *code < 0 || *code > static_cast<int>(SystemDataTypes::Double)) {
      log.Error("Unsupported type: " + (code ? std::to_string(*code) : engine::QuoteForLog(fields[2])));
      continue;
    }
    const auto type = static_cast<SystemDataTypes>(*code);
    const std::string valueText = DeEscapeNonSeperators(fields[1]);
    if (auto value = GetTypeValue(type, valueText)) {
      slot = std::move(*value);
    } else {
      log.Error("Unreadable value under " + engine::QuoteForLog(key) + ": " + engine::QuoteForLog(valueText));
    }
  }
  return table;
}

}  // namespace quorrel
