#pragma once
// In-match emoticons and quick-chat lines between the devices of an online match: the local seat's
// pick goes out as broadcast "X" {"P": the seat's server index, "I": the id, "T": "1" for an
// emoticon, "0" for a message}, and one received is handed to the table's display for the seat it
// came from. A message for a seat its sender does not own is dropped with a log line; an id the
// collections do not know is the display's to drop.
//
// One per device, beside the match data controller on the object kept across scene loads.
#include <cstdint>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/Singleton.h"

namespace quorrel {

class MatchChatSync : public engine::Cloneable<MatchChatSync>, public engine::DeviceSingleton<MatchChatSync> {
 public:
  using Display = std::function<void(int seat, std::int32_t id, bool isEmoticon)>;

  // The table's display of this device (set while the table stands; empty clears it).
  static void SetDisplay(Display display);

  // The local seat showed an emoticon or a message: tell the others. Only in a multiplayer match
  // with a seat list.
  void SentChatEmoticon(int player, std::int32_t id, bool isEmotiOrMessage);
  void ReceiveChatEmoticon(const std::string& sender, const nlohmann::json& payload);

  MatchChatSync() = default;
  MatchChatSync(const MatchChatSync& other) : Cloneable(other) {}

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  int subscription_ = 0;
};

}  // namespace quorrel
