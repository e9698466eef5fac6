#pragma once
// The online connection follows the player's own id (LocalPlayer.h: the linked social id, else the
// signed-in account, else the device). When the id it would choose now differs from the one it is
// up or coming up under, as after registering or signing in from an anonymous account, it logs in
// again under the new id with a login signed for the new account, so that friends, invitations and
// presence see the player by the right id. In a room (a search, a lobby, a match) that waits until
// the room is left, so that no match is cut short. It lives on the object that carries the
// chat-service connection; the account service reaches it through its hooks.
#include "engine/core/Component.h"
#include "engine/core/Singleton.h"

namespace quorrel {

class OwnIdFollower final : public engine::Cloneable<OwnIdFollower>, public engine::DeviceSingleton<OwnIdFollower> {
 public:
  OwnIdFollower() = default;
  OwnIdFollower(const OwnIdFollower& other) : engine::Cloneable<OwnIdFollower>(other) {}  // no wait carried over

  // Connects under the own id: a connection up under it already logs in again only when forced.
  void ConnectUnderOwnId(bool forced);
  // Logs in again only when the connection's id is not the own id; a connection that never came
  // up stays down.
  void FollowOwnId();

 protected:
  void Awake() override { RegisterInstance(this); }
  void OnDestroy() override { ClearInstance(this); }

 private:
  // connectWhenDown: a connection that never came up is started too.
  void Follow(bool forced, bool connectWhenDown);
  engine::Routine ReconnectOnceOutOfRoom();

  bool waitingForRoomLeft_ = false;
  bool forcedOnceOut_ = false;
};

}  // namespace quorrel
