#pragma once
// Seat numbers of a match played with other devices. The seat list is in the master's order
// (position k is server index k); every device sees itself at seat 0 and the others following in
// that order, continuing from the start of the list after its end.
#include <functional>
#include <vector>

#include "table/match/OnlinePlayerData.h"

namespace quorrel {

// The seat on this device of server index k, and the inverse; m is the seat of the list's first
// entry (the master's), n the number of seats. Both give -1 for a value out of range.
int SeatOfServerIndex(int serverIndex, int masterIndex, int n);
int ServerIndexOfSeat(int seat, int masterIndex, int n);

// Numbers the seats in place: from the first entry that is this device on, each gets the next
// number from 0; the entries before it continue the count. With no entry for this device the
// seats are numbered in list order.
void NumberSeats(std::vector<OnlinePlayerData>& seats, const std::function<bool(const OnlinePlayerData&)>& isLocal);

}  // namespace quorrel
