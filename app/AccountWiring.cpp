/*
 * Fills the hooks through which account code reaches the online connection and the start scene
 * reaches the account service, and drives that service's last work at quit. The hooks look up
 * their handlers through Instance() on each call, so an absent one is skipped.
 */
#include "app/AccountWiring.h"

#include <chrono>
#include <thread>

#include "accounts/cloud/CloudConnection.h"
#include "accounts/profile/ProfileHandler.h"
#include "accounts/server/AccountHooks.h"
#include "accounts/server/CloudServerHandler.h"
#include "accounts/signin/StandInLoginUI.h"
#include "app/online/OwnIdFollower.h"
#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "multiplayer/LocalPlayer.h"
#include "multiplayer/MultiplayerHandler.h"
#include "shell/menu/MenuHooks.h"

namespace quorrel {

namespace {

void ConnectOnline(bool forced) {
  if (OwnIdFollower* follower = OwnIdFollower::Instance()) return follower->ConnectUnderOwnId(forced);
  // With no follower, the ids are refreshed before connecting, so the connection doesn't start
  // from those of an earlier account.
  UpdateLocalPlayerIds();
  if (MultiplayerHandler* connection = MultiplayerHandler::Instance()) connection->ConnectToServer(forced, {});
}

}  // namespace

void UpdateLocalPlayerIds() {
  LocalPlayer& player = LocalPlayer::Current();
  const ServerHandler* server = ServerHandler::Instance();
  // Signed out clears the account id, while a missing profile handler leaves socialId as it was.
  player.cloudUserId = server && server->IsAuthenticated() ? server->UserId() : "";
  if (const ProfileHandler* profile = ProfileHandler::Instance()) player.socialId = profile->Profile().fbId;
}

void AddAccountService(engine::GameObject& services) {
  AccountHooks& hooks = AccountHooks::Current();
  hooks.connectToServer = ConnectOnline;
  hooks.followOwnId = [] {
    if (OwnIdFollower* follower = OwnIdFollower::Instance()) follower->FollowOwnId();
  };
  hooks.connectedUserId = [] {
    const MultiplayerHandler* connection = MultiplayerHandler::Instance();
    return connection && connection->IsConnected() ? connection->UserId : std::string();
  };
  if (CloudConnection* cloud = CloudConnection::Instance()) {
    services.AddComponent<CloudServerHandler>(cloud->SharedClient(), StandInLoginUI::Prompt());
  } else {
    services.AddComponent<ServerHandler>();
  }
  MenuHooks::Current().checkLogin = []() -> engine::Routine {
    if (ServerHandler* server = ServerHandler::Instance()) co_await server->CheckLogin();
  };
}

void FinishAccountWorkBeforeQuit(double maxSeconds) {
  auto* cloud = dynamic_cast<CloudServerHandler*>(ServerHandler::Instance());
  if (!cloud) return;
  cloud->OnApplicationQuit();
  engine::Device& device = engine::CurrentDevice();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
  // Frames must run for the upload to progress. Each round sleeps at least 5 ms, so the default 3
  // s allow at most 600 frames, or 10 s of device time.
  while (!cloud->QuitWorkDone() && std::chrono::steady_clock::now() < deadline) {
    device.Step(1.0 / 60.0);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

}  // namespace quorrel
