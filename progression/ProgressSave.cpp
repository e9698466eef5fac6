#include "progression/ProgressSave.h"

#include "accounts/profile/LocalBlocks.h"
#include "accounts/profile/ProfileHandler.h"
#include "engine/core/Device.h"

namespace quorrel {

bool SaveProgress() {
  ProfileHandler* profile = ProfileHandler::Instance();
  if (!profile || !LocalDataLoaded()) {
    // Saving before the load would write a blank profile over the stored one.
    engine::DeviceLog().Warning("Progress not saved: the local profile is not loaded");
    return false;
  }
  return profile->SaveProfile();
}

}  // namespace quorrel
