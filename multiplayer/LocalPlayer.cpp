/*
 * Picks the id this device plays under and gives access to the player record kept per device.
 */
#include "multiplayer/LocalPlayer.h"

#include "engine/core/Device.h"

namespace quorrel {

LocalPlayer& LocalPlayer::Current() { return engine::Device::Current().Static<LocalPlayer>(); }

std::string ChooseOwnUserId(std::string_view socialId, std::string_view cloudUserId, std::string_view deviceId) {
  std::string id(!socialId.empty() ? socialId : !cloudUserId.empty() ? cloudUserId : deviceId);
  for (char& c : id) {
    // Only ASCII letters are folded; every other byte stays as it is.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return id;
}

}  // namespace quorrel
