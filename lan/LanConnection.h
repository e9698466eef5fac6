#pragma once
// Switching the device's one connection to the local network and back. The LAN connection and
// its discovery live on their own object under the match data controller's, so that leaving the
// local network removes both; a chat-service connection there meanwhile is switched off, and is
// the current connection again, connected anew, when the device leaves.
#include <string>

namespace quorrel {

class LocalMultiplayerHandler;

// hostOrClient: "Host" or "Client". None when the device has no match data controller. Leaving
// is the LAN connection's Disconnect.
LocalMultiplayerHandler* ConnectToLAN(const std::string& hostOrClient);

}  // namespace quorrel
