#include "app/online/OwnIdFollower.h"

#include <string>
#include <utility>

#include "app/AccountWiring.h"
#include "engine/core/Device.h"
#include "multiplayer/LocalPlayer.h"
#include "multiplayer/MultiplayerHandler.h"

namespace quorrel {

namespace {

bool InRoom() {
  const MultiplayerHandler* connection = MultiplayerHandler::Instance();
  return connection && !connection->RoomName.empty();
}

}  // namespace

void OwnIdFollower::ConnectUnderOwnId(bool forced) { Follow(forced, true); }

void OwnIdFollower::FollowOwnId() { Follow(false, false); }

void OwnIdFollower::Follow(bool forced, bool connectWhenDown) {
  UpdateLocalPlayerIds();
  MultiplayerHandler* connection = MultiplayerHandler::Instance();
  // On the local network the chat-service connection rests; it connects again when the device leaves.
  if (!connection || connection->IsLan()) return;
  const LocalPlayer& player = LocalPlayer::Current();
  const std::string ownId = ChooseOwnUserId(player.socialId, player.cloudUserId, engine::CurrentDevice().UniqueId());
  // The id of the last login, which is also the one of an attempt still under way.
  const bool underOtherId = !connection->UserId.empty() && connection->UserId != ownId;
  if (!forced && !underOtherId) {
    if (connectWhenDown) connection->ConnectToServer(false, {});
    return;
  }
  if (InRoom()) {
    forcedOnceOut_ |= forced;
    if (!std::exchange(waitingForRoomLeft_, true)) StartRoutine(ReconnectOnceOutOfRoom());
    return;
  }
  connection->ConnectToServer(true, {});
}

engine::Routine OwnIdFollower::ReconnectOnceOutOfRoom() {
  auto left = engine::WaitUntil([] { return !InRoom(); });
  co_await left;
  waitingForRoomLeft_ = false;
  Follow(std::exchange(forcedOnceOut_, false), true);
}

}  // namespace quorrel
