#pragma once
// Test support for the reward screens: a phone's player services (wallet, inventory, the six
// collections, profile, rewarded adverts) on one object as the app starts them, the interface
// root, and a way to restart the phone on the same data directory.
#include <utility>

#include "accounts/profile/ProfileHandler.h"
#include "collections/handlers/CollectionHandlers.h"
#include "economy/adverts/AdServiceHandler.h"
#include "economy/inventory/InventoryHandler.h"
#include "economy/rewards/OwedPrizesBlock.h"
#include "economy/wallet/Global.h"
#include "engine/core/World.h"
#include "engine/testing/Harness.h"
#include "engine/testing/RestartableHarness.h"
#include "engine/ui/CanvasLayout.h"
#include "shell/screens/ScreenComponents.h"
#include "shell/screens/ScreenManager.h"

namespace quorrel::testing {

inline void StartRewardServices(engine::Harness& harness) {
  engine::InstallUiSystems(harness.device());
  RegisterScreenComponents();
  engine::GameObject& object = engine::DeviceWorld().Create("Services");
  engine::DeviceWorld().KeepAcrossScenes(object);
  object.AddComponent<Global>();
  object.AddComponent<InventoryHandler>();
  object.AddComponent<OwedPrizesBlock>();
  AddCollectionHandlers(object);
  object.AddComponent<ProfileHandler>();
  object.AddComponent<AdServiceHandler>();
  harness.CreateCanvas().GetWorld().Create("ScreenManager", harness.Find("CanvasUIRoot")).AddComponent<ScreenManager>();
  harness.Step();
}

// A phone whose services run; Restart starts a new one on the same data, as after a kill.
class RewardPhone {
 public:
  explicit RewardPhone(engine::Harness::Options options = {}) : harness_(std::move(options)) {
    StartRewardServices(*harness_);
  }

  engine::Harness& harness() { return *harness_; }
  void Restart() { StartRewardServices(harness_.Restart()); }

 private:
  engine::RestartableHarness harness_;
};

}  // namespace quorrel::testing
