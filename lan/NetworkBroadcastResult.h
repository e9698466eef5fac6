#pragma once
#include <map>
#include <string>

namespace quorrel {

// One host's latest announcement as heard here.
struct NetworkBroadcastResult {
  std::string serverAddress;  // the sender as the transport reports it ("a.b.c.d:port")
  std::string broadcastData;  // the announcement: the host's short profile with "I" and "T"
  double receivedTime = 0;    // real seconds since the device started
};

// Heard hosts by sender address.
using HeardHosts = std::map<std::string, NetworkBroadcastResult>;

}  // namespace quorrel
