#pragma once
// One host in the list of rooms nearby: the host's name and the room's rules, from its latest
// announcement, and a Join button.
#include <functional>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "lan/NetworkBroadcastResult.h"

namespace engine {
class Text;
}

namespace quorrel {

class HostedRoomElement final : public engine::Cloneable<HostedRoomElement> {
 public:
  // The announcement it was first made from (its sender address is the room to join).
  NetworkBroadcastResult Room;
  // The announcement's map as last read.
  nlohmann::json Announcement = nlohmann::json::object();
  std::function<void(HostedRoomElement&)> onJoin;

  // Reads the announcement; false (and nothing shown) when it is not a readable announcement.
  bool SetData(const NetworkBroadcastResult& result);

 protected:
  void Awake() override;

 private:
  engine::Text* TextAt(const char* name) const;
  bool hasRoom_ = false;
};

}  // namespace quorrel
