#pragma once
// The player's table themes: which are unlocked and the one in force (ThemeSetter). Saved with
// the profile as the "Themes" block: "TS" the selected id (written, never read: the theme in
// force comes from "SelectedTheme"), "TU" the unlocked ids. Kept across scene loads.
#include <string_view>
#include <vector>

#include "accounts/profile/UserData.h"
#include "collections/catalogues/CollectibleInfo.h"
#include "collections/handlers/CollectionBlock.h"
#include "collections/handlers/SingleSelection.h"
#include "engine/core/Component.h"
#include "engine/core/Singleton.h"

namespace quorrel {

class ThemesHandler : public engine::Cloneable<ThemesHandler>, public engine::DeviceSingleton<ThemesHandler> {
 public:
  static constexpr std::string_view kPrefsKey = "Themes";

  const std::vector<ThemeInfo>& GetThemes() const { return themes; }
  const ThemeInfo* GetTheme(std::int32_t id) const;
  const ThemeInfo* GetSelectedTheme() const;
  bool IsPurchased(const ThemeInfo& theme) const { return theme.cost == 0 || HasId(choice.unlocked, theme.id); }
  // First takes the theme in force as the selection.
  bool IsSelected(const ThemeInfo& theme);
  // The theme in force changes and "SelectedTheme" keeps its name.
  void Select(std::int32_t id);
  void PurchaseTheme(std::int32_t id) { AddId(choice.unlocked, id); }

  UserData GetPurchasedData(UserData data = UserData::object()) const;
  // The unlocked ids from "TU"; then the theme in force is loaded from "SelectedTheme".
  void SetPurchasedData(const UserData* data);

  std::vector<ThemeInfo> themes;
  SingleSelection choice;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  CollectionBlock block_;
};

}  // namespace quorrel
