#pragma once
// Unlocking an entry for currency, all or nothing: the price is debited, the entry granted, and
// both reach the preferences file in one write (the wallet and every block are saved together).
// When that write fails the entry is taken back and the price refunded, so a crash or a failed
// save never leaves the currency taken without the entry, or the entry without the payment.
#include <cstdint>
#include <functional>

#include "common/Enums.h"

namespace quorrel {

enum class UnlockResult { Unlocked, NotEnough, NotSaved };

// grant adds the entry to its handler; undo puts the handler back as it was before grant. An
// entry with no price is granted without a debit.
UnlockResult UnlockForCurrency(CurrencyType currency, std::int32_t cost, const std::function<void()>& grant,
                               const std::function<void()>& undo);

}  // namespace quorrel
