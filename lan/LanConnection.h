#pragma once
// Switching the device's one connection to the local network and back. The LAN connection and
// its discovery live on their own object under the match data controller's, so that leaving the
// local network removes both; a chat-service connection there meanwhile is switched off, and is
// the current connection again, connected anew, when the device leaves.
#include <string>
#include <vector>

namespace quorrel {

class LocalMultiplayerHandler;

// Where this device's LAN connection listens and announces. The game keeps the defaults; devices
// that share one machine in tests each take a port of their own (0: any free one) and name where
// a host's announcements go.
struct LanEndpoint {
  int port = 8597;
  std::vector<std::string> broadcastTargets;  // empty: each interface's broadcast address
  static LanEndpoint& Current();
};

// hostOrClient: "Host" or "Client". A device without a match data controller gets one, on a new
// carrier. Leaving is the LAN connection's Disconnect.
LocalMultiplayerHandler* ConnectToLAN(const std::string& hostOrClient);

}  // namespace quorrel
