/*
 * Turns a received JSON list into text codes without checking that the cards exist; a number 5
 * becomes "5", which CardDeck's lookup then refuses as unknown.
 */
#include "table/cards/CardCodes.h"

#include <nlohmann/json.hpp>

namespace quorrel {

engine::Result<std::vector<std::string>> CardCodesFromJson(const nlohmann::json& list) {
  if (list.is_null()) return std::vector<std::string>{};
  if (!list.is_array()) return engine::Error{"a card list must be a list, not " + std::string(list.type_name())};
  std::vector<std::string> codes;
  codes.reserve(list.size());
  for (const auto& element : list) codes.push_back(element.is_string() ? element.get<std::string>() : element.dump());
  return codes;
}

}  // namespace quorrel
