#pragma once
// The seat list of a lobby, which its host (a custom room, a LAN host room) builds from its slots:
// its own seat first, then the slots in the order 1, 0, 2 at positions 1, 2, 3, so the partner
// slot sits opposite. A bot slot, a free slot and one whose invitee has not accepted yet take the
// bot seat of their position: only a player who accepted plays a seat of their own.
#include <vector>

#include "multiplayer/seats/MultiplayerSlotHandler.h"
#include "table/match/OnlinePlayerData.h"

namespace quorrel {

std::vector<OnlinePlayerData> GenerateLobbySeats(const OnlinePlayerData& own, const std::array<LobbySlot, 3>& slots,
                                                 const std::vector<OnlinePlayerData>& bots);

// The host's seat list from its slots, made the match's and broadcast ("P").
void SendOnlinePlayerData(const MultiplayerSlotHandler& slotHandler);

}  // namespace quorrel
