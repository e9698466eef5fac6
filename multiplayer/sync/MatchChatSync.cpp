/*
 * Carries a seat's emoticon or message between devices. SentChatEmoticon turns the table's player
 * index into a server index, which means the same seat on every device, and sends it. On the
 * receiving side the subscription made in Awake leads to ReceiveChatEmoticon, which checks the
 * payload against the seat list and hands the display that table's own local index.
 */
#include "multiplayer/sync/MatchChatSync.h"

#include "accounts/profile/UserData.h"
#include "engine/core/Device.h"
#include "multiplayer/MultiplayerEvents.h"
#include "multiplayer/MultiplayerHandler.h"
#include "multiplayer/sync/MultiplayerDataController.h"

namespace quorrel {

namespace {

// Held by the device rather than the component, so a display can be set whether or not a
// MatchChatSync exists.
struct DisplaySlot {
  MatchChatSync::Display display;
};

DisplaySlot& DisplayOfDevice() { return engine::Device::Current().Static<DisplaySlot>(); }

void Drop(const std::string& sender, const std::string& why) {
  engine::DeviceLog().Warning("Match chat from " + sender + " dropped: " + why);
}

}  // namespace

void MatchChatSync::SetDisplay(Display display) { DisplayOfDevice().display = std::move(display); }

void MatchChatSync::Awake() {
  RegisterInstance(this);
  subscription_ = MultiplayerEvents::Current().OnChatDataEvent.Subscribe(
      [this](const std::string& sender, const nlohmann::json& payload) { ReceiveChatEmoticon(sender, payload); });
}

void MatchChatSync::OnDestroy() {
  // The handler captures this, so it must not outlive the component.
  MultiplayerEvents::Current().OnChatDataEvent.Unsubscribe(subscription_);
  ClearInstance(this);
}

void MatchChatSync::SentChatEmoticon(int player, std::int32_t id, bool isEmotiOrMessage) {
  const MultiplayerDataController* controller = MultiplayerDataController::Instance();
  MultiplayerHandler* connection = MultiplayerDataController::Connection();
  if (!controller || !connection || !controller->IsMultiplayer || controller->OnlinePlayers.empty()) return;
  connection->SendChatData({{"P", IntText(controller->GetServerIndex(player))}, {"I", IntText(id)}, {"T", isEmotiOrMessage ? "1" : "0"}});
}

void MatchChatSync::ReceiveChatEmoticon(const std::string& sender, const nlohmann::json& payload) {
  const Display& display = DisplayOfDevice().display;
  const MultiplayerDataController* controller = MultiplayerDataController::Instance();
  // With no display set, a message is ignored without a log line.
  if (!display || !controller || controller->OnlinePlayers.empty()) return;
  // With a SeatCount of 4, "P" may be 0 to 3, which bounds the index into OnlinePlayers below.
  const auto serverIndex = ReadInt(payload, "P", 0, controller->SeatCount() - 1);
  const auto id = ReadInt(payload, "I", 0);
  const auto kind = ReadText(payload, "T");
  if (!serverIndex || !id || !kind || (*kind != "1" && *kind != "0")) return Drop(sender, "not a seat, an id and a kind");
  const OnlinePlayerData& seat = controller->OnlinePlayers[static_cast<std::size_t>(*serverIndex)];
  if (seat.userId != sender) return Drop(sender, "the seat is not the sender's");
  if (seat.localIndex < 0) return Drop(sender, "the seat has no place at this table");
  display(seat.localIndex, *id, *kind == "1");
}

}  // namespace quorrel
