/*
 * Converts the JSON fields of one template entry into typed values and collects what went wrong.
 * Each Read gets its value through Take, which notes the key as known, checks the kind and writes
 * the output only when the value fits. The first error is kept and turns the reads after it into
 * no-ops, so a caller can chain reads and test ok() once at the end. UnreadKeys is meaningful only
 * after the last Read.
 */
#include "engine/ui/TemplateFields.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

namespace engine {

namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Writes out only on success. "#FF8000" gives 1, 128/255 (about 0.502) and 0, and alpha keeps its
// default of 1 because the loop ends before a fourth pair.
bool ParseHexColor(const std::string& text, Color& out) {
  if (text.size() != 7 && text.size() != 9) return false;
  if (text[0] != '#') return false;
  float channels[4] = {1, 1, 1, 1};
  for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
    const int high = HexDigit(text[i + 1]), low = HexDigit(text[i + 2]);
    if (high < 0 || low < 0) return false;
    channels[i / 2] = static_cast<float>(high * 16 + low) / 255.0f;
  }
  out = {channels[0], channels[1], channels[2], channels[3]};
  return true;
}

// The out array needs room for maxCount floats. Entries beyond the list's length keep the caller's
// defaults, and a bad entry can leave earlier ones written, so callers pass a temporary.
bool ReadNumbers(const nlohmann::ordered_json& value, std::size_t minCount, std::size_t maxCount, float* out) {
  if (!value.is_array() || value.size() < minCount || value.size() > maxCount) return false;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (!value[i].is_number()) return false;
    const double number = value[i].get<double>();
    if (!std::isfinite(number)) return false;
    out[i] = static_cast<float>(number);
  }
  return true;
}
}  // namespace

// Only a reference to the JSON is kept, so it must outlive this object.
TemplateFields::TemplateFields(std::string_view componentType, const nlohmann::ordered_json& fields)
    : type_(componentType), fields_(fields) {}

bool TemplateFields::Has(std::string_view key) const { return fields_.is_object() && fields_.contains(key); }

// The key is noted before any check, so a field that is absent, or read after an error, still
// counts as known to the component. Null means there is nothing to read: the field is absent or an
// earlier read failed.
const nlohmann::ordered_json* TemplateFields::Take(std::string_view key) {
  read_.emplace(key);
  if (!ok() || !Has(key)) return nullptr;
  return &fields_.find(key).value();
}

TemplateFields& TemplateFields::Fail(std::string_view key, std::string_view problem) {
  // Later problems are dropped, so the message names the first one.
  if (ok()) error_ = type_ + "." + std::string(key) + " " + std::string(problem);
  return *this;
}

TemplateFields& TemplateFields::Read(std::string_view key, float& out) {
  const auto* value = Take(key);
  if (!value) return *this;
  if (!value->is_number()) return Fail(key, "must be a number");
  out = value->get<float>();
  return *this;
}

TemplateFields& TemplateFields::Read(std::string_view key, int& out) {
  const auto* value = Take(key);
  if (!value) return *this;
  // A number written as 3.0 is a float in JSON and is refused. Reading 64 bits first lets the
  // range check refuse 3000000000 instead of wrapping it.
  if (value->is_number_integer()) {
    const auto number = value->get<std::int64_t>();
    if (number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max()) {
      out = static_cast<int>(number);
      return *this;
    }
  }
  return Fail(key, "must be a whole number");
}

TemplateFields& TemplateFields::Read(std::string_view key, bool& out) {
  const auto* value = Take(key);
  if (!value) return *this;
  if (!value->is_boolean()) return Fail(key, "must be true or false");
  out = value->get<bool>();
  return *this;
}

TemplateFields& TemplateFields::Read(std::string_view key, std::string& out) {
  const auto* value = Take(key);
  if (!value) return *this;
  if (!value->is_string()) return Fail(key, "must be a text");
  out = value->get<std::string>();
  return *this;
}

TemplateFields& TemplateFields::Read(std::string_view key, std::vector<std::string>& out) {
  const auto* value = Take(key);
  if (!value) return *this;
  if (!value->is_array()) return Fail(key, "must be a list of texts");
  // Collected aside so that a bad item leaves out unchanged.
  std::vector<std::string> texts;
  for (const auto& item : *value) {
    if (!item.is_string()) return Fail(key, "must be a list of texts");
    texts.push_back(item.get<std::string>());
  }
  out = std::move(texts);
  return *this;
}

TemplateFields& TemplateFields::Read(std::string_view key, Vec2& out) {
  const auto* value = Take(key);
  if (!value) return *this;
  float numbers[2];
  if (!ReadNumbers(*value, 2, 2, numbers)) return Fail(key, "must be a pair of numbers [x, y]");
  out = {numbers[0], numbers[1]};
  return *this;
}

TemplateFields& TemplateFields::Read(std::string_view key, std::array<float, 4>& out) {
  const auto* value = Take(key);
  if (!value) return *this;
  std::array<float, 4> numbers{};
  if (!ReadNumbers(*value, 4, 4, numbers.data())) return Fail(key, "must be a list of 4 numbers");
  out = numbers;
  return *this;
}

TemplateFields& TemplateFields::Read(std::string_view key, Color& out) {
  const auto* value = Take(key);
  if (!value) return *this;
  if (value->is_string() && ParseHexColor(value->get<std::string>(), out)) return *this;
  // Alpha stays 1 when the list has three numbers. A text that failed as a hex colour skips this
  // branch and ends in the error.
  float numbers[4] = {1, 1, 1, 1};
  if (!value->is_string() && ReadNumbers(*value, 3, 4, numbers)) {
    out = {numbers[0], numbers[1], numbers[2], numbers[3]};
    return *this;
  }
  return Fail(key, "must be a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a]");
}

std::vector<std::string> TemplateFields::UnreadKeys() const {
  std::vector<std::string> unread;
  if (!fields_.is_object()) return unread;
  for (const auto& [key, value] : fields_.items()) {
    if (!read_.contains(key)) unread.push_back(key);
  }
  return unread;
}

}  // namespace engine
