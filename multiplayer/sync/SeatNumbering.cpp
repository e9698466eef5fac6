/*
 * Converts between list order and each device's own seat numbers by rotating modulo the seat
 * count.
 */
#include "multiplayer/sync/SeatNumbering.h"

#include <algorithm>

namespace quorrel {

int SeatOfServerIndex(int serverIndex, int masterIndex, int n) {
  if (n <= 0 || serverIndex < 0 || serverIndex >= n) return -1;
  return (serverIndex + masterIndex) % n;
}

int ServerIndexOfSeat(int seat, int masterIndex, int n) {
  if (n <= 0 || seat < 0 || seat >= n) return -1;
  // Adding n keeps the difference positive: seat 0 with masterIndex 3 of 4 gives 1.
  return (seat + n - masterIndex % n) % n;
}

void NumberSeats(std::vector<OnlinePlayerData>& seats, const std::function<bool(const OnlinePlayerData&)>& isLocal) {
  const auto own = std::find_if(seats.begin(), seats.end(), isLocal);
  const auto start = own == seats.end() ? 0 : static_cast<std::size_t>(own - seats.begin());
  const std::size_t n = seats.size();
  // With this device third of four, the list gets 2, 3, 0, 1.
  for (std::size_t k = 0; k < n; ++k) seats[(start + k) % n].localIndex = static_cast<int>(k);
}

}  // namespace quorrel
