#pragma once
// Reads one component's fields from its entry in a template. A field that is absent leaves the
// value as it is; a field of the wrong kind, or one the component does not read, is an error that
// names the component and the field ("Text.fontSize must be a number").
#include <array>
#include <initializer_list>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Math.h"

namespace engine {

class TemplateFields {
 public:
  TemplateFields(std::string_view componentType, const nlohmann::ordered_json& fields);

  TemplateFields& Read(std::string_view key, float& out);
  TemplateFields& Read(std::string_view key, int& out);  // a whole number
  TemplateFields& Read(std::string_view key, bool& out);
  TemplateFields& Read(std::string_view key, std::string& out);
  TemplateFields& Read(std::string_view key, std::vector<std::string>& out);
  TemplateFields& Read(std::string_view key, Vec2& out);  // [x, y]
  TemplateFields& Read(std::string_view key, std::array<float, 4>& out);  // [a, b, c, d]
  TemplateFields& Read(std::string_view key, Color& out);  // "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] in 0..1
  // A text naming one of the values.
  template <class E>
  TemplateFields& Read(std::string_view key, E& out, std::initializer_list<std::pair<std::string_view, E>> names) {
    std::string name;
    if (!Has(key)) return *this;
    Read(key, name);
    for (const auto& [candidate, value] : names) {
      if (candidate == name) {
        out = value;
        return *this;
      }
    }
    std::string choices;
    for (const auto& entry : names) choices += (choices.empty() ? "" : ", ") + std::string(entry.first);
    return Fail(key, "must be one of " + choices);
  }

  // Records an error for checks beyond the field's kind ("must be at least 1").
  TemplateFields& Fail(std::string_view key, std::string_view problem);

  bool Has(std::string_view key) const;
  // Fields given in the template that no Read asked for.
  std::vector<std::string> UnreadKeys() const;
  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }

 private:
  const nlohmann::ordered_json* Take(std::string_view key);

  std::string type_;
  const nlohmann::ordered_json& fields_;
  std::set<std::string, std::less<>> read_;
  std::string error_;  // the first problem
};

}  // namespace engine
