#pragma once
// Test support: the services a phone starts with (wallet, inventory, statistics, profile), on one
// object as the start scene holds them, after the first frame has loaded the local profile.
#include "accounts/profile/ProfileHandler.h"
#include "accounts/statistics/StatsHandler.h"
#include "economy/inventory/InventoryHandler.h"
#include "economy/wallet/Global.h"
#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"

namespace quorrel {

struct PlayerServices {
  Global* global;
  InventoryHandler* inventory;
  StatsHandler* stats;
  ProfileHandler* profile;

  // With the harness's device current.
  static PlayerServices Start(engine::Harness& harness) {
    engine::GameObject& object = engine::DeviceWorld().Create("Services");
    engine::DeviceWorld().KeepAcrossScenes(object);
    PlayerServices services{&object.AddComponent<Global>(), &object.AddComponent<InventoryHandler>(),
                            &object.AddComponent<StatsHandler>(), &object.AddComponent<ProfileHandler>()};
    harness.Step();
    return services;
  }
};

}  // namespace quorrel
