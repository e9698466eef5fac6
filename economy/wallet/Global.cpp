/*
 * Keeps the player's three balances and moves them to and from the preferences and the user data.
 * The balances live in the current device's static storage and not in the component, so the static
 * methods work on the same numbers wherever they are called. Changes stay in memory until
 * WritePrefs copies them out and SavePrefs flushes them. The component's part is to load the
 * stored values on Awake and to register the wallet's four functions with FeatureBlocks.
 */
#include "economy/wallet/Global.h"

#include <array>
#include <limits>
#include <string>

#include "accounts/prefs/AppPrefs.h"
#include "accounts/profile/FeatureBlocks.h"
#include "economy/EconomyHooks.h"
#include "economy/wallet/CurrencyNames.h"
#include "engine/core/Device.h"

namespace quorrel {

namespace {

struct Balances {
  std::int32_t cash = Global::kDefaultCash;
  std::int32_t coins = Global::kDefaultCoins;
  std::int32_t rupees = Global::kDefaultRupees;
};

// The stored forms of each currency: its preferences key, its user data key, its default.
struct CurrencyKeys {
  CurrencyType currency;
  std::string_view prefsKey;
  std::string_view dataKey;
  std::int32_t fallback;
};
// Loading, saving and both user data directions loop over this table, so a currency missing here
// would not be stored. The keys name data that is already saved; changing one would orphan the old
// value.
constexpr std::array<CurrencyKeys, 3> kCurrencies = {{
    {CurrencyType::Coins, "Coins", "C", Global::kDefaultCoins},
    {CurrencyType::Cash, "Cash", "M", Global::kDefaultCash},
    {CurrencyType::Rupees, "Rupees", "R", Global::kDefaultRupees},
}};

// Returns null for None or a value outside the enumeration, and callers have to test for it.
std::int32_t* BalanceOf(CurrencyType currency) {
  auto& balances = engine::Device::Current().Static<Balances>();
  switch (currency) {
    case CurrencyType::Cash:
      return &balances.cash;
    case CurrencyType::Coins:
      return &balances.coins;
    case CurrencyType::Rupees:
      return &balances.rupees;
    case CurrencyType::None:
      break;
  }
  return nullptr;
}

void PlayCoinSound() { EconomyHooks::PlaySound("CoinWin", "Coins"); }

// A negative amount would turn a debit into a credit and the other way round.
bool RefuseAmount(std::string_view operation, CurrencyType currency, std::int32_t amount, std::int32_t lowest) {
  // lowest is 0 for debits and 1 for credits: a debit of 0 passes, while a credit of 0 is refused
  // and logged.
  if (amount >= lowest) return false;
  engine::DeviceLog().Warning(std::string(operation) + " of " + std::to_string(amount) + " " +
                              std::string(CurrencyName(currency)) + " refused: amounts must be " +
                              (lowest == 0 ? "0 or more" : "above 0"));
  return true;
}

}  // namespace

std::int32_t Global::Coins() { return Balance(CurrencyType::Coins); }
std::int32_t Global::Cash() { return Balance(CurrencyType::Cash); }
std::int32_t Global::Rupees() { return Balance(CurrencyType::Rupees); }

std::int32_t Global::Balance(CurrencyType currency) {
  const std::int32_t* balance = BalanceOf(currency);
  return balance ? *balance : 0;
}

bool Global::SetBalance(CurrencyType currency, std::int32_t value) {
  std::int32_t* balance = BalanceOf(currency);
  // Refuses negative values and leaves the old balance alone, which LoadPrefs and TakeFrom both
  // build on.
  if (!balance || value < 0) return false;
  *balance = value;
  return true;
}

// Every check comes before the subtraction, so a refused debit changes nothing and makes no sound.
// A balance equal to the amount is enough and ends at 0.
bool Global::DebitCurrency(CurrencyType currency, std::int32_t amount) {
  std::int32_t* balance = BalanceOf(currency);
  // A free action (amount 0) is paid at once.
  if (!balance || RefuseAmount("A debit", currency, amount, 0) || *balance < amount) return false;
  *balance -= amount;
  PlayCoinSound();
  return true;
}

bool Global::CreditCurrency(CurrencyType currency, std::int32_t amount) {
  if (RefuseAmount("A credit", currency, amount, 1)) return false;
  std::int32_t* balance = BalanceOf(currency);
  // The limit is lowered by the amount because adding first could itself overflow. With amount
  // 1000 a balance above 2147482647 is refused. The amount is at least 1 by now, so the
  // subtraction stays in range.
  if (balance && *balance > std::numeric_limits<std::int32_t>::max() - amount) {
    engine::DeviceLog().Warning("A credit of " + std::to_string(amount) + " " + std::string(CurrencyName(currency)) +
                                " refused: the balance cannot hold it");
    return false;
  }
  PlayCoinSound();
  if (balance) *balance += amount;
  return true;
}

void Global::LoadPrefs() {
  for (const auto& keys : kCurrencies) {
    const std::int32_t stored = AppPrefs::GetInt(keys.prefsKey, keys.fallback);
    // A stored -5 is refused by SetBalance, logged and replaced by the default, so the balance
    // does not start below 0.
    if (!SetBalance(keys.currency, stored)) {
      engine::DeviceLog().Error("The stored balance " + std::string(keys.prefsKey) + " (" + std::to_string(stored) +
                                ") is below 0; the default is used");
      SetBalance(keys.currency, keys.fallback);
    }
  }
}

void Global::WritePrefs() {
  for (const auto& keys : kCurrencies) AppPrefs::SetInt(keys.prefsKey, Balance(keys.currency));
}

// The write has to come before the flush, or the flush would store the previous balances.
bool Global::SavePrefs() {
  WritePrefs();
  return AppPrefs::Flush();
}

void Global::AddTo(UserData& data) {
  for (const auto& keys : kCurrencies) data[std::string(keys.dataKey)] = IntText(Balance(keys.currency));
}

void Global::TakeFrom(const UserData& data) {
  for (const auto& keys : kCurrencies) {
    // An absent key leaves that currency as it is, so partial user data cannot reset the others.
    if (!data.contains(keys.dataKey)) continue;
    if (const auto value = ReadInt(data, keys.dataKey, 0)) {
      // A number below 0 is refused by SetBalance, and the current balance stays.
      SetBalance(keys.currency, *value);
    } else {
      engine::DeviceLog().Error("The user data's \"" + std::string(keys.dataKey) +
                                "\" is not a balance; the current one is kept");
    }
  }
}

void Global::Awake() {
  RegisterInstance(this);
  // The balances are loaded before the wallet is registered, so FeatureBlocks does not get to read
  // defaults in place of stored values.
  LoadPrefs();
  FeatureBlocks::SetWallet({.addTo = &Global::AddTo,
                            .takeFrom = &Global::TakeFrom,
                            .writePrefs = &Global::WritePrefs,
                            .loadPrefs = &Global::LoadPrefs});
}

void Global::OnDestroy() {
  // Only the registered instance may withdraw the wallet; a spare one being destroyed must not cut
  // off the one in use. The test has to come before ClearInstance.
  if (Instance() == this) FeatureBlocks::ClearWallet();
  ClearInstance(this);
}

}  // namespace quorrel
