/*
 * Saves through the profile handler when there is one, otherwise through the wallet's own
 * preferences save.
 */
#include "economy/PlayerSave.h"

#include "accounts/profile/ProfileHandler.h"
#include "economy/wallet/Global.h"

namespace quorrel {

bool SavePlayerState() {
  if (ProfileHandler* profile = ProfileHandler::Instance()) return profile->SaveLocally();
  return Global::SavePrefs();
}

}  // namespace quorrel
