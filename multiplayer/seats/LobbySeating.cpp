/*
 * Turns a host's three lobby slots into the four-seat list of the match and publishes it.
 * SendOnlinePlayerData prepares the bot seats and the host's own seat, and GenerateLobbySeats
 * merges them with the slots.
 */
#include "multiplayer/seats/LobbySeating.h"

#include "multiplayer/LocalPlayer.h"
#include "multiplayer/MultiplayerHandler.h"
#include "multiplayer/sync/MultiplayerDataController.h"
#include "multiplayer/sync/SeatList.h"

namespace quorrel {

std::vector<OnlinePlayerData> GenerateLobbySeats(const OnlinePlayerData& own, const std::array<LobbySlot, 3>& slots,
                                                 const std::vector<OnlinePlayerData>& bots) {
  std::vector<OnlinePlayerData> seats{own};
  seats.front().localIndex = 0;
  // Indexed by position - 1: position 1 reads slot 1, position 2 slot 0 and position 3 slot 2.
  constexpr std::size_t kSlotOrder[] = {1, 0, 2};
  for (std::size_t position = 1; position <= 3; ++position) {
    const LobbySlot& slot = slots[kSlotOrder[position - 1]];
    OnlinePlayerData seat;
    if (slot.IsPlaced()) {
      seat.userId = slot.userId;
      seat.profile = slot.profile;
    } else {
      // bots needs at least four entries, since position runs to 3 and at() throws beyond the end;
      // entry 0 belongs to the host's place and is not used.
      seat = bots.at(position);
      // A bot slot shows the bot the host saw in it.
      if (slot.IsBot() && slot.profile.is_object()) seat.profile = slot.profile;
    }
    seat.isConnected = true;
    seat.localIndex = static_cast<int>(position);
    seats.push_back(std::move(seat));
  }
  return seats;
}

void SendOnlinePlayerData(const MultiplayerSlotHandler& slotHandler) {
  MultiplayerDataController* data = MultiplayerDataController::Instance();
  MultiplayerHandler* connection = MultiplayerHandler::Instance();
  if (!data || !connection) return;
  // Has to come first, because GenerateLobbySeats reads bot entries 1 to 3.
  MakeOrRenumberBotSeats(data->BotPlayers);
  OnlinePlayerData own;
  own.userId = connection->UserId;
  own.profile = LocalPlayer::Current().shortProfile;
  data->SetSeatsAndPublish(GenerateLobbySeats(own, slotHandler.slots, data->BotPlayers));
}

}  // namespace quorrel
