#pragma once
// The typed values of the preferences store and their text forms in the file.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace quorrel {

// The number is the type code written to the file.
enum class SystemDataTypes : std::int32_t { String = 0, Boolean = 1, Int32 = 2, Single = 3, Double = 4 };

// monostate: a key that holds no value (one read with a type code this build does not know).
using PrefsValue = std::variant<std::monostate, std::string, bool, std::int32_t, float, double>;

// The type code of a value; nothing for a key with no value.
std::optional<SystemDataTypes> GetValueType(const PrefsValue& value);
std::string_view TypeName(const PrefsValue& value);
// The value as the file writes it: "True"/"False", decimal integers, and the shortest decimal text
// that reads back as the same float ("Infinity", "-Infinity", "NaN" for the special values).
std::string ValueText(const PrefsValue& value);
// Reads a value text by its type code; nothing when the text is not a value of that type.
std::optional<PrefsValue> GetTypeValue(SystemDataTypes type, std::string_view text);

// Number reading shared with the getters' conversions: surrounding blanks and a leading "+" are
// allowed, nothing else.
std::optional<std::int32_t> ParseInt32(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);

}  // namespace quorrel
