/*
 * Offers the theme catalogue and the unlocked themes, and passes a choice on to ThemeSetter, which
 * holds the theme in force. choice.selected is a copy of that theme for lookups and for the saved
 * block: Awake and IsSelected refresh it from ThemeSetter, while Select sets both.
 */
#include "collections/handlers/ThemesHandler.h"

#include "accounts/prefs/AppPrefs.h"
#include "collections/catalogues/CollectionCatalogues.h"
#include "collections/handlers/CatalogueLookup.h"
#include "collections/themes/ThemeSetter.h"
#include "common/EnumText.h"

namespace quorrel {

void ThemesHandler::Awake() {
  RegisterInstance(this);
  if (const auto& catalogues = DeviceCatalogues()) themes = catalogues.value().themes;
  choice.selected = static_cast<std::int32_t>(ThemeSetter::Theme());
  block_.Register(kPrefsKey, [this](UserData data) { return GetPurchasedData(std::move(data)); },
                  [this](const UserData* data) { SetPurchasedData(data); });
}

void ThemesHandler::OnDestroy() {
  block_.Unregister();
  ClearInstance(this);
}

const ThemeInfo* ThemesHandler::GetTheme(std::int32_t id) const { return FindEntry(themes, id); }

// Uses the copy as it stands, without asking ThemeSetter first as IsSelected does.
const ThemeInfo* ThemesHandler::GetSelectedTheme() const { return FindEntry(themes, choice.selected); }

bool ThemesHandler::IsSelected(const ThemeInfo& theme) {
  choice.selected = static_cast<std::int32_t>(ThemeSetter::Theme());
  return choice.selected == theme.id;
}

void ThemesHandler::Select(std::int32_t id) {
  // An id that is no theme value changes nothing: the copy, the theme in force and the stored name
  // all stay. Ownership is not tested here.
  const auto theme = EnumFromInt<ThemeType>(id);
  if (!theme) return;  // the catalogue holds only theme values
  choice.selected = id;
  ThemeSetter::Theme(*theme);
  AppPrefs::SetString(ThemeSetter::kSelectedThemeKey, ToString(*theme));
}

UserData ThemesHandler::GetPurchasedData(UserData data) const {
  choice.Write(data, "TS", "TU");
  return data;
}

void ThemesHandler::SetPurchasedData(const UserData* data) {
  choice.Read(data, "TS", "TU", "Themes");
  // Read has also filled the selection from "TS", but that value does not decide the theme;
  // IsSelected overwrites it with the one in force.
  ThemeSetter::LoadSelectedTheme();
}

}  // namespace quorrel
