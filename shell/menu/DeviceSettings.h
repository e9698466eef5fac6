#pragma once
// Writes one small device setting and saves the store at once, so a flag such as
// "FirstTimeLaunch" survives the app being closed right after; a failed save is logged.
#include <cstdint>
#include <string>

namespace quorrel {

void StoreDeviceSetting(const std::string& key, std::int32_t value);

}  // namespace quorrel
