#pragma once
// The serialised text of the preferences store, before scrambling:
//   entries joined by " ;; ", each entry "key :: value :: typeCode", with "::" and ";;" inside a key
//   or a value escaped as "\::" and "\;;", so no field can contain a separator.
// Example: Coins :: 100 :: 2 ;; UserId :: a\::b :: 0
#include <map>
#include <string>
#include <string_view>

#include "accounts/prefs/PrefsValue.h"

namespace engine {
class Log;
}

namespace quorrel {

using PrefsTable = std::map<std::string, PrefsValue>;

inline constexpr std::string_view PARAMETERS_SEPERATOR = ";;";
inline constexpr std::string_view KEY_VALUE_SEPERATOR = "::";

std::string EscapeNonSeperators(std::string_view text);
std::string DeEscapeNonSeperators(std::string_view text);

// A key with no value is written with type code 5, which Deserialize reads back as no value.
std::string Serialize(const PrefsTable& table, engine::Log& log);
// Reads entries up to the first one with fewer than three fields. Values that do not read as their
// type code, and unknown type codes, leave their key with no value.
PrefsTable Deserialize(std::string_view text, engine::Log& log);

}  // namespace quorrel
