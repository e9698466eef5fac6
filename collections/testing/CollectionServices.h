#pragma once
// Test support: a phone's player services with the six collection handlers, started as the app
// starts them (the first frame loads the local profile and every block).
#include "accounts/profile/ProfileHandler.h"
#include "collections/handlers/CollectionHandlers.h"
#include "economy/wallet/Global.h"
#include "engine/core/Device.h"
#include "engine/testing/Harness.h"

namespace quorrel::testing {

inline void StartCollectionServices(engine::Harness& harness) {
  engine::GameObject& object = engine::DeviceWorld().Create("Services");
  engine::DeviceWorld().KeepAcrossScenes(object);
  object.AddComponent<Global>();
  AddCollectionHandlers(object);
  object.AddComponent<ProfileHandler>();
  harness.Step();
}

}  // namespace quorrel::testing
