#pragma once
// Test support for the reward screens: a phone's player services (wallet, inventory, the six
// collections, profile, rewarded adverts) on one object as the app starts them, the interface
// root, and a way to restart the phone on the same data directory.
#include <memory>
#include <vector>

#include "accounts/profile/ProfileHandler.h"
#include "collections/handlers/CollectionHandlers.h"
#include "economy/adverts/AdServiceHandler.h"
#include "economy/inventory/InventoryHandler.h"
#include "economy/rewards/OwedPrizesBlock.h"
#include "economy/wallet/Global.h"
#include "engine/core/World.h"
#include "engine/testing/Harness.h"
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
  explicit RewardPhone(engine::Harness::Options options = {}) { Start(std::move(options)); }

  engine::Harness& harness() { return *harness_; }
  void Restart() {
    engine::Harness::Options options{.dataDir = harness_->DataDir()};
    scope_.reset();
    previous_.push_back(std::move(harness_));  // the first keeps the directory until the test ends
    Start(std::move(options));
  }

 private:
  void Start(engine::Harness::Options options) {
    harness_ = std::make_unique<engine::Harness>(std::move(options));
    scope_ = std::make_unique<engine::DeviceScope>(harness_->device());
    StartRewardServices(*harness_);
  }

  std::unique_ptr<engine::Harness> harness_;
  std::unique_ptr<engine::DeviceScope> scope_;
  std::vector<std::unique_ptr<engine::Harness>> previous_;
};

}  // namespace quorrel::testing
