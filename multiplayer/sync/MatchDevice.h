#pragma once
// A device made ready for multiplayer matches, as the headless devices and the in-process match
// need it: the interface systems, the table scene, the match link to the data controller, the
// rules and the player's short profile, and the object that carries the connection and the
// controller across scene loads.
#include <string>

#include "common/Enums.h"

namespace engine {
class Device;
class GameObject;
}  // namespace engine

namespace quorrel {

struct MatchDeviceSetup {
  bool wild = false;
  bool team = false;
  GameMode mode = GameMode::Default;
  std::string playerName;
};

// The device must be current. Returns the carrier; the caller adds the connection and then the
// MultiplayerDataController.
engine::GameObject& SetUpMatchDevice(engine::Device& device, const MatchDeviceSetup& setup);

// The object that carries the connection and the match data controller across scene loads, with
// the table's link to that controller installed. The device must be current.
engine::GameObject& CreateMatchCarrier(engine::Device& device);

// The computer rule plays the local seat at once when it is on turn and not played for by the
// master: a player who always presses the play button.
void PressPlayForLocalSeat();

}  // namespace quorrel
