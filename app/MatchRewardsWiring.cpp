#include "app/PlayerWiring.h"

#include <string>
#include <string_view>

#include "accounts/prefs/AppPrefs.h"
#include "accounts/profile/ProfileHandler.h"
#include "app/PlayerServicesSetup.h"
#include "economy/inventory/ItemMultipliersHandler.h"
#include "economy/wallet/Global.h"
#include "engine/core/Device.h"
#include "shell/match/MatchScreenHooks.h"

namespace quorrel {

namespace {

// The ids the match start used up, as it stored them.
bool WasUsedUp(ItemId id) {
  const std::string used = AppPrefs::GetString(ItemMultipliersHandler::kPrefsKey, "");
  for (std::string_view rest = used; !rest.empty();) {
    const auto read = ReadItemId(rest);
    if (!read) return false;
    if (read->first == id) return true;
    rest.remove_prefix(read->second);
  }
  return false;
}

// A card attached for the match pays only when the match start really used it up: one whose
// count had dropped to 0 by then was skipped.
double UsedMultiplierValue(ItemCategory category) {
  const ItemInfo* card = ItemMultipliersHandler::GetMultiplier(category);
  if (!card || card->itemValue < 1 || !WasUsedUp(card->id)) return 1;
  return card->itemValue;
}

}  // namespace

void InstallMatchRewardHooks(engine::Device& device) {
  auto& hooks = device.Static<MatchScreenHooks>();
  hooks.creditCurrency = [](CurrencyType currency, std::int32_t amount) {
    return Global::CreditCurrency(currency, amount);
  };
  hooks.addExperience = [](std::int32_t points) {
    if (ProfileHandler* profile = ProfileHandler::Instance()) return profile->AddExperience(points);
    engine::DeviceLog().Warning("No profile to add the match's experience to");
    return AddExperience(1, 0, points);
  };
  hooks.multiplierValue = UsedMultiplierValue;
  hooks.clearMultipliers = [] { ItemMultipliersHandler::Reset(); };
  hooks.saveProgress = [] { (void)SavePlayerProgress(); };
}

}  // namespace quorrel
