// Feeds arbitrary bytes to the receiving path of the local network, as a host and as a client:
// announcements, messages on a known and an unknown connection, raw and as UTF-16 texts of the
// bytes. Nothing may crash, hang or throw; the transport is not started, so nothing is sent.
#include <cstdint>
#include <span>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/testing/FuzzDevice.h"
#include "lan/LocalMultiplayerHandler.h"
#include "lan/LocalNetworkDiscovery.h"
#include "platform/lan/Utf16Text.h"

namespace {

struct Fixture {
  engine::FuzzDevice fuzz{"lan"};
  engine::GameObject& object = fuzz.device().GetWorld().Create("LocalNetwork");
  quorrel::LocalMultiplayerHandler* connection = &object.AddComponent<quorrel::LocalMultiplayerHandler>();
  quorrel::LocalNetworkDiscovery* discovery = &object.AddComponent<quorrel::LocalNetworkDiscovery>();
  Fixture() {
    connection->UserId = "hal";
    connection->seatedPlayers = [] { return std::vector<std::string>{"hal", "ann", "bob"}; };
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Fixture fixture;
  if (size == 0) return 0;
  auto& discovery = *fixture.discovery;
  const std::uint8_t choice = data[0];
  const std::span<const std::uint8_t> rest(data + 1, size - 1);
  const bool host = (choice & 1) != 0;
  discovery.IsServer = host;
  discovery.IsClient = !host;
  fixture.connection->MasterUserId = host ? "hal" : "ann";
  discovery.connectedUsers = {{1, "ann"}, {2, "bob"}};
  discovery.roomUsers = {{1, "ann"}};
  discovery.broadcastsReceived.clear();
  const auto text = platform::lan::EncodeUtf16Le(std::string_view(reinterpret_cast<const char*>(rest.data()), rest.size()));
  const std::span<const std::uint8_t> bytes = (choice & 2) != 0 ? std::span<const std::uint8_t>(text) : rest;
  switch ((choice >> 2) % 3) {
    case 0: discovery.OnBroadcastRecieved("10.0.0.9:8597", bytes); break;
    case 1: discovery.OnDataRecieved(1, bytes); break;
    default: discovery.OnDataRecieved(3, bytes); break;
  }
  return 0;
}
