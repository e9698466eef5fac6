/*
 * Converts single preference values to text and back, and maps each to its type code. The text
 * alone does not tell the type, so reading needs the code that was written beside it. Numbers go
 * through to_chars and from_chars, which ignore the locale, so a text reads the same on every
 * machine. Text that does not fit its type gives an empty result, never a default value.
 */
#include "accounts/prefs/PrefsValue.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace quorrel {

namespace {

// Text of blanks alone gives an empty view. Once a first non-blank is found, a last one must exist
// too, so the length is valid: " 42\n" runs from 1 to 2 and gives two characters.
std::string_view Trimmed(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r\n\v\f";
  const auto first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// from_chars does not accept a leading plus, so +7 is passed on as 7. A lone + and +-7 keep theirs
// and are refused.
std::string_view WithoutPlus(std::string_view text) {
  if (text.size() > 1 && text[0] == '+' && text[1] != '-') text.remove_prefix(1);
  return text;
}

template <class Number>
std::optional<Number> ParseWhole(std::string_view text) {
  text = WithoutPlus(Trimmed(text));
  Number number{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // The number must use up the whole text, so 12abc is refused although it starts with 12. A
  // number too large for its type, such as 99999999999 for 32 bits, sets the error.
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return number;
}

template <class Real>
std::string RealText(Real number) {
  // These spellings are fixed here because to_chars writes its own, such as inf. from_chars
  // ignores case and reads them back.
  if (std::isnan(number)) return "NaN";
  if (std::isinf(number)) return number > 0 ? "Infinity" : "-Infinity";
  char buffer[64];
  // Without a precision, to_chars writes the shortest text that reads back as exactly the same
  // number of this type. That form fits easily in the buffer.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
  return std::string(buffer, result.ptr);
}

// Only text is folded to lower case, and only for ASCII letters, so word must be given in lower
// case.
bool EqualsIgnoringCase(std::string_view text, std::string_view word) {
  if (text.size() != word.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    if (lower != word[i]) return false;
  }
  return true;
}

std::optional<bool> ParseBool(std::string_view text) {
  text = Trimmed(text);
  if (EqualsIgnoringCase(text, "true")) return true;
  if (EqualsIgnoringCase(text, "false")) return false;
  return std::nullopt;
}

}  // namespace

std::optional<std::int32_t> ParseInt32(std::string_view text) { return ParseWhole<std::int32_t>(text); }
std::optional<double> ParseDouble(std::string_view text) { return ParseWhole<double>(text); }

std::optional<SystemDataTypes> GetValueType(const PrefsValue& value) {
  // The cases are the positions of the alternatives in PrefsValue, as are the names in TypeName.
  // If that order changes, both must follow.
  switch (value.index()) {
    case 1: return SystemDataTypes::String;
    case 2: return SystemDataTypes::Boolean;
    case 3: return SystemDataTypes::Int32;
    case 4: return SystemDataTypes::Single;
    case 5: return SystemDataTypes::Double;
    default: return std::nullopt;
  }
}

std::string_view TypeName(const PrefsValue& value) {
  constexpr std::string_view kNames[] = {"None", "String", "Boolean", "Int32", "Single", "Double"};
  return kNames[value.index()];
}

std::string ValueText(const PrefsValue& value) {
  struct Visitor {
    std::string operator()(std::monostate) const { return {}; }
    std::string operator()(const std::string& text) const { return text; }
    // These words start with a capital and still read back, because ParseBool ignores case.
    std::string operator()(bool flag) const { return flag ? "True" : "False"; }
    std::string operator()(std::int32_t number) const { return std::to_string(number); }
    std::string operator()(float number) const { return RealText(number); }
    std::string operator()(double number) const { return RealText(number); }
  };
  return std::visit(Visitor{}, value);
}

std::optional<PrefsValue> GetTypeValue(SystemDataTypes type, std::string_view text) {
  switch (type) {
    // A string is taken as it stands, blanks included, while the other types are trimmed before
    // parsing.
    case SystemDataTypes::String: return PrefsValue(std::string(text));
    case SystemDataTypes::Boolean:
      if (const auto flag = ParseBool(text)) return PrefsValue(*flag);
      return std::nullopt;
    case SystemDataTypes::Int32:
      if (const auto number = ParseInt32(text)) return PrefsValue(*number);
      return std::nullopt;
    case SystemDataTypes::Single:
      // Parsing straight to float rounds once and refuses what only a double can hold, such as
      // 1E+39.
      if (const auto number = ParseWhole<float>(text)) return PrefsValue(*number);
      return std::nullopt;
    case SystemDataTypes::Double:
      if (const auto number = ParseWhole<double>(text)) return PrefsValue(*number);
      return std::nullopt;
  }
  // Reached only when type holds a number that is none of the cases above.
  return std::nullopt;
}

}  // namespace quorrel
