#pragma once
// Where the friends feature plugs into a host's lobby (custom room, 2v2 lobby, LAN host room):
// the lobby hands its root and its slots over when it wakes, and the feature attaches its finder
// as the slots' invite source. Empty until installed: the slots then offer nobody to invite.
#include <functional>

#include "engine/core/Device.h"

namespace engine {
class GameObject;
}

namespace quorrel {

class MultiplayerSlotHandler;

struct LobbyInviteHooks {
  std::function<void(engine::GameObject& lobbyRoot, MultiplayerSlotHandler& slots)> attachInviteSource;

  static LobbyInviteHooks& Current() { return engine::Device::Current().Static<LobbyInviteHooks>(); }
  static void Attach(engine::GameObject& lobbyRoot, MultiplayerSlotHandler& slots) {
    if (const auto& attach = Current().attachInviteSource) attach(lobbyRoot, slots);
  }
};

}  // namespace quorrel
