/*
 * Fills the device's MenuHooks with functions that reach the wallet, the match multipliers and the
 * daily rewards, so the menu can use them through the hooks alone.
 */
#include "app/PlayerWiring.h"

#include "accounts/prefs/AppPrefs.h"
#include "app/PlayerServicesSetup.h"
#include "economy/bonuses/DailyRewards.h"
#include "economy/inventory/ItemMultipliersHandler.h"
#include "economy/wallet/Global.h"
#include "engine/core/Device.h"
#include "shell/menu/MenuHooks.h"
#include "shell/menu/ScreenOpeners.h"

namespace quorrel {

void InstallMenuWalletHooks(engine::Device& device) {
  auto& hooks = device.Static<MenuHooks>();
  hooks.walletAmounts = [] {
    return WalletAmounts{.coins = Global::Coins(), .cash = Global::Cash(), .rupees = Global::Rupees()};
  };
  // Consume runs first because the check below reads the ids it stored; with none stored, nothing
  // is saved.
  hooks.consumeMatchMultipliers = [] {
    ItemMultipliersHandler::Consume();
    // The cards are gone and a rejoin after a restart must find which ones the match uses.
    if (!AppPrefs::GetString(ItemMultipliersHandler::kPrefsKey, "").empty()) (void)SavePlayerProgress();
  };
  // The new day starts before the bonus screen opens on it.
  hooks.onNewDay = [] {
    DailyRewards::StartNewDay();
    ScreenOpeners::Current().Open(ScreenOpeners::kDailyBonus);
  };
  hooks.isTodayBonusPending = DailyRewards::IsTodayBonusPending;
}

}  // namespace quorrel
