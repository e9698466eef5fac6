/*
 * Puts the player's services on one object that outlives scene loads, and writes their state to
 * disk on request. Both functions go through ProfileHandler::Instance(): a handler already there
 * makes creation a no-op, and a missing one makes a save fail. A save asked for after creation but
 * before the local data has loaded is refused as well, so creating the services is not enough to
 * be able to save.
 */
#include "app/PlayerServicesSetup.h"

#include "accounts/profile/LocalBlocks.h"
#include "accounts/profile/ProfileHandler.h"
#include "accounts/push/PushNotificator.h"
#include "accounts/social_picture/FacebookProfilePictureHandler.h"
#include "accounts/statistics/StatsHandler.h"
#include "app/AccountWiring.h"
#include "app/CloudWiring.h"
#include "app/OnlineWiring.h"
#include "app/MatchStatisticsRecorder.h"
#include "app/RemoteContentWiring.h"
#include "collections/handlers/CollectionHandlers.h"
#include "economy/adverts/AdServiceHandler.h"
#include "economy/inventory/InventoryHandler.h"
#include "economy/rewards/OwedPrizesBlock.h"
#include "economy/wallet/Global.h"
#include "engine/core/Device.h"
#include "leaderboards/store/CloudLeaderboardHandler.h"
#include "progression/ProgressionServices.h"
#include "table/replay/ReplayRecorder.h"

namespace quorrel {

void CreatePlayerServices() {
  // The profile handler stands for the whole set here, so a repeated call adds no second wallet or
  // inventory.
  if (ProfileHandler::Instance()) return;
  engine::World& world = engine::DeviceWorld();
  engine::GameObject& services = world.Create("PlayerServices");
  world.KeepAcrossScenes(services);
  // The wallet loads its balances at once; the blocks register before the profile's first frame
  // loads them (a block registered later would still be given its stored map).
  services.AddComponent<Global>();
  services.AddComponent<InventoryHandler>();
  services.AddComponent<OwedPrizesBlock>();
  services.AddComponent<StatsHandler>();
  services.AddComponent<MatchStatisticsRecorder>();
  services.AddComponent<CloudLeaderboardHandler>();
  services.AddComponent<ReplayRecorder>();
  AddCollectionHandlers(services);
  services.AddComponent<AdServiceHandler>();
  AddProgression(services);
  services.AddComponent<ProfileHandler>();
  ConnectCloud(services);
  AddAccountService(services);
  ConnectOnlinePlay(engine::Device::Current());
  services.AddComponent<FacebookProfilePictureHandler>();
  services.AddComponent<PushNotificator>();
  AddRemoteContentServices(services);
}

bool SavePlayerProgress() {
  ProfileHandler* profile = ProfileHandler::Instance();
  if (!profile) {
    engine::DeviceLog().Warning("No profile handler: the player's progress is not saved");
    return false;
  }
  if (!LocalDataLoaded()) {
    // Saving now would write a blank profile over the stored one.
    engine::DeviceLog().Warning("The local profile is not loaded yet: the player's progress is not saved");
    return false;
  }
  // SaveProfile's own result is passed on, so false has three causes, and a caller cannot tell a
  // failed write from the two refusals above by the value alone.
  return profile->SaveProfile();
}

}  // namespace quorrel
