#pragma once
// A currency's display name is its enumerator's name; messages upper- or lower-case it.
#include <string>
#include <string_view>

#include "common/Enums.h"

namespace quorrel {

// A value outside the enumeration reads as None.
std::string_view CurrencyName(CurrencyType currency);
std::string UpperCaseName(CurrencyType currency);
std::string LowerCaseName(CurrencyType currency);

}  // namespace quorrel
