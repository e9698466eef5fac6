#pragma once
// Test support: a phone's player services with the daily tasks and the events, started as the
// app starts them (the first frame loads the local profile and every block).
#include "accounts/profile/ProfileHandler.h"
#include "accounts/statistics/StatsHandler.h"
#include "collections/handlers/CollectionHandlers.h"
#include "economy/inventory/InventoryHandler.h"
#include "economy/wallet/Global.h"
#include "engine/core/Device.h"
#include "engine/testing/Harness.h"
#include "progression/ProgressionServices.h"

namespace quorrel::testing {

inline void StartProgressionServices(engine::Harness& harness) {
  engine::GameObject& object = engine::DeviceWorld().Create("Services");
  engine::DeviceWorld().KeepAcrossScenes(object);
  object.AddComponent<Global>();
  object.AddComponent<InventoryHandler>();
  object.AddComponent<StatsHandler>();
  AddCollectionHandlers(object);
  AddProgression(object);
  object.AddComponent<ProfileHandler>();
  harness.Step();
}

}  // namespace quorrel::testing
