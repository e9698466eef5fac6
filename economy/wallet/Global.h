#pragma once
// The wallet: three balances for the whole process (one set per device), which every spending
// path debits first and every earning path credits. The balances reach the preferences file when
// the profile is saved, or when a caller saves them itself.
//
// The component loads the balances when it is created and hands them to the profile handler,
// which places them in the user data ("C" coins, "M" cash, "R" rupees) and saves them locally.
#include <cstdint>
#include <string_view>

#include "accounts/profile/UserData.h"
#include "common/Enums.h"
#include "engine/core/Component.h"
#include "engine/core/Singleton.h"

namespace quorrel {

class Global : public engine::Cloneable<Global>, public engine::DeviceSingleton<Global> {
 public:
  static constexpr std::int32_t kDefaultCash = 1000;
  static constexpr std::int32_t kDefaultCoins = 100;
  static constexpr std::int32_t kDefaultRupees = 0;

  static std::int32_t Coins();
  static std::int32_t Cash();
  static std::int32_t Rupees();
  // 0 for None.
  static std::int32_t Balance(CurrencyType currency);
  // Sets a balance outright (a value below 0 is refused); false for None.
  static bool SetBalance(CurrencyType currency, std::int32_t value);

  // Takes amount from the balance when it suffices and plays the coin sound; a debit of 0 (a free
  // action) always succeeds. False, with nothing changed, for None, for an amount below 0, and for
  // a balance that is too small.
  static bool DebitCurrency(CurrencyType currency, std::int32_t amount);
  // Plays the coin sound, then adds amount to the balance (None adds nothing). False, with
  // nothing played or changed, for an amount that is not above 0 or one the balance cannot hold.
  static bool CreditCurrency(CurrencyType currency, std::int32_t amount);

  // The balances from the preferences ("Coins", "Cash", "Rupees"), with the defaults.
  static void LoadPrefs();
  // Writes the balances to the preferences and the preferences file; false when it failed.
  static bool SavePrefs();

  // The wallet's members of the user data.
  static void AddTo(UserData& data);
  static void TakeFrom(const UserData& data);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static void WritePrefs();
};

}  // namespace quorrel
