/*
 * Holds one theme value per device in the device's static storage and loads it from the stored
 * preference. Elements are not notified: they poll this value each frame, so setting it is enough.
 */
#include "collections/themes/ThemeSetter.h"

#include "accounts/prefs/AppPrefs.h"
#include "collections/handlers/ThemesHandler.h"
#include "common/AnalyticsController.h"
#include "common/EnumText.h"
#include "engine/core/Device.h"

namespace quorrel {

namespace {
struct ThemeInForce {
  ThemeType theme = ThemeType::Default;
};
}  // namespace

ThemeType ThemeSetter::Theme() { return engine::Device::Current().Static<ThemeInForce>().theme; }

void ThemeSetter::Theme(ThemeType theme) { engine::Device::Current().Static<ThemeInForce>().theme = theme; }

void ThemeSetter::LoadSelectedTheme() {
  const std::string name = AppPrefs::GetString(kSelectedThemeKey, ToString(ThemeType::Default));
  const ThemeType theme = ParseEnum<ThemeType>(name).value_or(ThemeType::Default);
  Theme(theme);
  if (theme != ThemeType::Default) {
    AnalyticsController::LogEvent(AnalyticsController::EventNameWithSuffix("LoadedTheme_", ToString(theme)));
  }
  // Without a handler instance the theme still takes effect; only the on-screen selection is
  // skipped.
  if (ThemesHandler* themes = ThemesHandler::Instance()) themes->choice.selected = static_cast<std::int32_t>(theme);
}

}  // namespace quorrel
