/*
 * Works on its own copy of the published seat list: newcomers take over bot seats, the partner is
 * swapped into place, and the local indexes are renumbered to match the final order.
 */
#include "multiplayer/matchmaking/SearchSeating.h"

#include <algorithm>
#include <utility>

#include "multiplayer/sync/SeatList.h"

namespace quorrel {

std::vector<OnlinePlayerData> KeepSeatsAndAddArrivals(std::vector<OnlinePlayerData> seats,
                                                      const std::vector<OnlinePlayerData>& arrivals,
                                                      const std::string& partnerId) {
  const auto seatOf = [&](const std::string& userId) {
    return std::find_if(seats.begin(), seats.end(), [&](const OnlinePlayerData& seat) {
      return !IsBotUserId(seat.userId) && seat.userId == userId;
    });
  };
  // The order the random-match seating fills seats in: opposite the master, then beside it.
  constexpr std::size_t kFillOrder[] = {2, 1, 3};
  for (const OnlinePlayerData& arrival : arrivals) {
    // Also catches a player named twice among the arrivals. If no bot seat is left, the arrival is
    // dropped.
    if (seatOf(arrival.userId) != seats.end()) continue;
    for (const std::size_t position : kFillOrder) {
      if (position < seats.size() && IsBotUserId(seats[position].userId)) {
        seats[position] = arrival;
        break;
      }
    }
  }
  if (!partnerId.empty() && seats.size() > 2) {
    // Position 0 is the master's and is never swapped. Otherwise the two seats trade places: ann,
    // bob, B2, B3 with partner bob becomes ann, B2, bob, B3.
    if (const auto partner = seatOf(partnerId); partner != seats.end() && partner != seats.begin()) {
      std::iter_swap(partner, seats.begin() + 2);
    }
  }
  for (std::size_t k = 0; k < seats.size(); ++k) seats[k].localIndex = static_cast<int>(k);
  return seats;
}

}  // namespace quorrel
