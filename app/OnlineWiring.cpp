/*
 * Builds the object that carries online play from two engine settings. Every check returns before
 * the carrier is created, so a refused setting leaves no half-wired object behind. Past the
 * checks, the connection gets a factory for chat clients, which draws on one token source built
 * over the cloud's client.
 */
#include "app/OnlineWiring.h"

#include <memory>
#include <string>

#include "accounts/cloud/CloudConnection.h"
#include "app/online/ChatAccountStep.h"
#include "app/online/CloudChatTokenSource.h"
#include "app/online/OwnIdFollower.h"
#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/core/LogQuote.h"
#include "multiplayer/matchmaking/ChatServiceHandler.h"
#include "multiplayer/sync/MatchDevice.h"
#include "multiplayer/sync/MultiplayerDataController.h"
#include "platform/chat/ServerChatClient.h"

namespace quorrel {

void ConnectOnlinePlay(engine::Device& device) {
  const std::string setting = device.Settings().GetString(kChatServerSetting);
  // Playing without a chat server is a normal setup, so this return logs nothing, unlike the two
  // refusals below.
  if (setting.empty()) return;
  auto address = platform::chat::ParseServerAddress(setting);
  if (!address) {
    device.GetLog().Error("Online play is off: the setting \"ChatServer\" \"" + engine::QuoteForLog(setting) +
                          "\" is not a server address: " + address.error().message);
    return;
  }
  const CloudConnection* cloud = CloudConnection::Instance();
  if (!cloud || device.Settings().GetString(kCloudServerSetting).empty()) {
    device.GetLog().Error(
        "Online play is off: the chat server's logins come from quorrel-cloud, and the setting \"CloudServer\" names none");
    return;
  }
  auto tokens = std::make_shared<CloudChatTokenSource>(cloud->SharedClient());
  engine::GameObject& carrier = CreateMatchCarrier(device);
  auto& connection = carrier.AddComponent<ChatServiceHandler>();
  // The lambda holds its own copy of the address and a share of the token source, so it can still
  // run after this function has returned. A client that cannot be made comes out as null.
  connection.clientFactory = [server = address.value(), tokens]() -> std::unique_ptr<platform::chat::ChatClient> {
    auto client = platform::chat::NewServerChatClient(server, tokens);
    return client ? std::move(client.value()) : nullptr;
  };
  connection.identityStep = MakeChatAccountStep();
  carrier.AddComponent<OwnIdFollower>();
  carrier.AddComponent<MultiplayerDataController>();
}

}  // namespace quorrel
