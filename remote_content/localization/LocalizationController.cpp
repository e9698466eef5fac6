/*
 * Holds the chosen language and its table, and looks up label texts in it. Awake takes the
 * language from the settings and SetLanguage changes it; both accept only shipped codes and then
 * call LoadTable, so language_ and languageData_ change together. Localized is the entry for
 * callers and falls back to the English text whenever a lookup gives nothing.
 */
#include "remote_content/localization/LocalizationController.h"

#include "engine/core/Device.h"
#include "engine/core/LogQuote.h"
#include "remote_content/localization/ShippedLanguages.h"

namespace quorrel {

void LocalizationController::Awake() {
  RegisterInstance(this);
  const std::string stored = engine::CurrentDevice().Settings().GetString(kLanguageSetting, std::string(kDefaultLanguage));
  // The stored code is checked again because the settings may hold one that is not shipped. The
  // setting itself is not rewritten.
  if (FindShippedLanguage(stored)) {
    language_ = stored;
  } else {
    engine::DeviceLog().Warning("Language: the stored language " + engine::QuoteForLog(stored) + " is not shipped; English is used");
    language_ = std::string(kDefaultLanguage);
  }
  LoadTable();
}

void LocalizationController::OnDestroy() { ClearInstance(this); }

bool LocalizationController::SetLanguage(std::string_view code) {
  if (!FindShippedLanguage(code)) {
    engine::DeviceLog().Warning("Language: " + engine::QuoteForLog(code) + " is not a shipped language");
    return false;
  }
  engine::SettingsStore& settings = engine::CurrentDevice().Settings();
  settings.SetString(kLanguageSetting, std::string(code));
  // A failed save is only logged: the new language still applies now, and the function returns
  // true.
  if (auto saved = settings.Save(); !saved) engine::DeviceLog().Error("Language: the setting was not saved: " + saved.error().message);
  language_ = std::string(code);
  LoadTable();
  return true;
}

std::optional<std::string> LocalizationController::TextFor(std::string_view key) const {
  const auto found = languageData_.entries.find(key);
  if (found == languageData_.entries.end()) return std::nullopt;
  return LabelTextOf(found->second);
}

void LocalizationController::LoadTable() {
  // Emptied before the read, so a missing table leads to English texts and not to those of the
  // previous language.
  languageData_ = {};
  auto text = engine::CurrentDevice().GetResources().ReadText(TablePath(language_), ".txt");
  if (!text) {
    engine::DeviceLog().Warning("Language: no table for " + language_ + " (" + text.error().message + "); English texts show");
    return;
  }
  languageData_ = ParseLanguageTable(text.value());
  for (const std::string& warning : languageData_.warnings) {
    engine::DeviceLog().Warning("Language: " + TablePath(language_) + ": " + warning);
  }
}

std::string Localized(std::string_view englishText) {
  const LocalizationController* controller = LocalizationController::Instance();
  if (!controller) return std::string(englishText);
  // The key form is needed because tables write line breaks as backslash-n; TextFor turns them
  // back into real breaks in the result.
  return controller->TextFor(LanguageKeyOf(englishText)).value_or(std::string(englishText));
}

}  // namespace quorrel
