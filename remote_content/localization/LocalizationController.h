#pragma once
// The language in force and its table. On creation it reads the engine setting "Language"
// (default "en") and loads "Files/gametext-" + code; labels follow it through their
// LocalizationSetter. A table that is missing or has bad lines is logged; what it lacks shows in
// English. Kept across scene loads on the services object.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Singleton.h"
#include "remote_content/localization/LanguageTable.h"

namespace quorrel {

inline constexpr const char* kLanguageSetting = "Language";

class LocalizationController final : public engine::Cloneable<LocalizationController>,
                                     public engine::DeviceSingleton<LocalizationController> {
 public:
  static std::string TablePath(std::string_view code) { return "Files/gametext-" + std::string(code); }

  const std::string& Language() const { return language_; }
  // Stores the code under "Language", saves the settings and loads its table. A code that is not
  // a shipped language is refused (logged): it names a file.
  bool SetLanguage(std::string_view code);
  // The table's text for a key, line breaks made; none when the table lacks it.
  std::optional<std::string> TextFor(std::string_view key) const;

  void Awake() override;
  void OnDestroy() override;

 private:
  void LoadTable();

  std::string language_{"en"};
  LanguageTable languageData_;
};

// The current language's text for an English text (itself when there is no controller or entry).
std::string Localized(std::string_view englishText);

}  // namespace quorrel
