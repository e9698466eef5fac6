/*
 * Gives currencies their names for messages and logs, as they stand or in one case throughout.
 */
#include "economy/wallet/CurrencyNames.h"

#include <algorithm>
#include <cctype>

namespace quorrel {

std::string_view CurrencyName(CurrencyType currency) {
  const std::string_view name = ToString(currency);
  // An empty name marks a value ToString does not know.
  return name.empty() ? ToString(CurrencyType::None) : name;
}

namespace {
std::string Transformed(CurrencyType currency, int (*change)(int)) {
  std::string name(CurrencyName(currency));
  // The cast to unsigned char is required: toupper and tolower are undefined for negative char
  // values other than EOF.
  std::transform(name.begin(), name.end(), name.begin(),
                 [change](char c) { return static_cast<char>(change(static_cast<unsigned char>(c))); });
  return name;
}
}  // namespace

std::string UpperCaseName(CurrencyType currency) { return Transformed(currency, ::toupper); }
std::string LowerCaseName(CurrencyType currency) { return Transformed(currency, ::tolower); }

}  // namespace quorrel
