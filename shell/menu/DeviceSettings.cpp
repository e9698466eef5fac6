/*
 * Sets the value on the current device and saves straight away; callers get no result, so the log
 * alone tells of failure.
 */
#include "shell/menu/DeviceSettings.h"

#include "engine/core/Device.h"

namespace quorrel {

void StoreDeviceSetting(const std::string& key, std::int32_t value) {
  engine::Device& device = engine::Device::Current();
  device.Settings().SetInt(key, value);
  if (engine::Status saved = device.Settings().Save(); !saved) {
    device.GetLog().Error("Could not save the setting " + key + ": " + saved.error().message);
  }
}

}  // namespace quorrel
