#pragma once
// A service object reachable through a static Instance: set when it is created, cleared when it is
// destroyed, and kept per device.
#include "engine/core/Device.h"

namespace engine {

template <class T>
class DeviceSingleton {
 public:
  static T* Instance() { return Slot(); }

 protected:
  void RegisterInstance(T* self) { Slot() = self; }
  void ClearInstance(const T* self) {
    if (Slot() == self) Slot() = nullptr;
  }

 private:
  struct InstanceSlot {
    T* instance = nullptr;
  };
  static T*& Slot() { return Device::Current().Static<InstanceSlot>().instance; }
};

}  // namespace engine
