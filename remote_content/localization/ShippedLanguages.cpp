/*
 * Keeps the shipped languages in one constant array that the lookups search by exact code, handing
 * out views into it that stay valid for the whole run.
 */
#include "remote_content/localization/ShippedLanguages.h"

#include <array>

namespace quorrel {

namespace {
constexpr std::array kLanguages{
    ShippedLanguage{"en", "English"},
    ShippedLanguage{"fr", "Français"},
    ShippedLanguage{"de", "Deutsch"},
};
}  // namespace

std::span<const ShippedLanguage> ShippedLanguages() { return kLanguages; }

const ShippedLanguage* FindShippedLanguage(std::string_view code) {
  for (const ShippedLanguage& language : kLanguages) {
    if (language.code == code) return &language;
  }
  return nullptr;
}

// From "de" at index 2, (2 + 1) % 3 gives 0, so "en" follows.
const ShippedLanguage& NextShippedLanguage(std::string_view code) {
  for (std::size_t i = 0; i < kLanguages.size(); ++i) {
    if (kLanguages[i].code == code) return kLanguages[(i + 1) % kLanguages.size()];
  }
  return kLanguages[0];
}

}  // namespace quorrel
