/*
 * Bounds JSON in two stages. The raw text is measured first for size and container nesting, so the
 * recursive work on a value never meets an input deeper than the limit; the built value is then
 * walked with an explicit list for the limits that the text scan cannot tell.
 */
#include "engine/core/JsonLimits.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// The deepest nesting of arrays and objects in the text, strings skipped.
int JsonContainerNesting(std::string_view text) {
  int depth = 0;
  int deepest = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      // Skips the escaped character, so that \" does not end the string.
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
    } else if (c == ']' || c == '}') {
      // Stray closing brackets may take this below zero; such text is left for the parser to
      // reject.
      --depth;
    }
  }
  return deepest;
}

Status CheckJsonBounds(const nlohmann::json& value, const JsonLimits& limits) {
  // The pending list lives on the heap, so a deep value costs memory there and not call stack.
  std::vector<std::pair<const nlohmann::json*, int>> pending{{&value, 1}};
  std::size_t values = 0;
  while (!pending.empty()) {
    // Copies the entry, which keeps it valid after pop_back.
    const auto [current, depth] = pending.back();
    pending.pop_back();
    if (++values > limits.maxValues) return Error{"too many values"};
    if (depth > limits.maxDepth) return Error{"nested too deeply"};
    if (current->is_string() && current->get_ref<const std::string&>().size() > limits.maxTextBytes) {
      return Error{"a text is too long"};
    }
    if (current->is_object()) {
      for (const auto& [key, item] : current->items()) {
        if (key.size() > limits.maxKeyBytes) return Error{"a key is too long"};
        pending.emplace_back(&item, depth + 1);
      }
    } else if (current->is_array()) {
      for (const auto& item : *current) pending.emplace_back(&item, depth + 1);
    }
  }
  return {};
}

Result<nlohmann::json> ParseBoundedJson(std::string_view text, const JsonLimits& limits) {
  if (text.size() > limits.maxBytes) return Error{"too large"};
  // Counts containers only: [[[1]]] measures 3 here, while CheckJsonBounds finds the 1 at depth 4.
  if (JsonContainerNesting(text) > limits.maxDepth) return Error{"nested too deeply"};
  nlohmann::json value = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (value.is_discarded()) return Error{"not valid JSON text"};
  if (auto bounds = CheckJsonBounds(value, limits); !bounds) return bounds.error();
  return value;
}

}  // namespace engine
