#include "collections/handlers/CollectibleUnlock.h"

#include "accounts/profile/LocalBlocks.h"
#include "accounts/profile/ProfileHandler.h"
#include "economy/wallet/Global.h"
#include "engine/core/Device.h"

namespace quorrel {

namespace {

// Before the local profile is loaded, saving would write a blank profile over the stored one.
bool SaveNow() {
  ProfileHandler* profile = ProfileHandler::Instance();
  return profile && LocalDataLoaded() && profile->SaveLocally();
}

}  // namespace

UnlockResult UnlockForCurrency(CurrencyType currency, std::int32_t cost, const std::function<void()>& grant,
                               const std::function<void()>& undo) {
  const bool paid = cost > 0;
  const std::int32_t balanceBefore = Global::Balance(currency);
  if (paid && !Global::DebitCurrency(currency, cost)) return UnlockResult::NotEnough;
  grant();
  if (SaveNow()) return UnlockResult::Unlocked;
  undo();
  if (paid) Global::SetBalance(currency, balanceBefore);
  engine::DeviceLog().Error("Collections: the unlock could not be saved; it was undone and nothing was paid");
  // The preferences in memory take the undone state too, so no later write can store the unlock.
  if (ProfileHandler* profile = ProfileHandler::Instance(); profile && LocalDataLoaded()) (void)profile->SaveLocally();
  return UnlockResult::NotSaved;
}

}  // namespace quorrel
