#pragma once
// The seat list the master publishes (broadcast "P"): one map per seat in the master's order with
// the user id "I", the short profile "N", "F", "A", "f", the bot flag "B" and "M" = "1" on the
// master's seat. And the master's random-match seating: its own seat first, the humans who are
// in the room, bots in the free seats.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Result.h"
#include "table/match/OnlinePlayerData.h"

namespace quorrel {

inline constexpr int kSeatCount = 4;

struct SeatListMessage {
  std::vector<OnlinePlayerData> seats;  // localIndex -1, connected
  std::string masterUserId;             // empty when no seat carries "M"
};

// A received seat list: 1 to 4 maps, each with a usable user id and a boolean "B"; no human
// twice; at most one "M". Bot ids are the reserved "B0".."B3".
engine::Result<SeatListMessage> ReadSeatList(const nlohmann::json& list);
// "M" goes on the seat whose user id is masterUserId.
nlohmann::json WriteSeatList(const std::vector<OnlinePlayerData>& seats, const std::string& masterUserId);

// The reserved id of bot seat k.
std::string BotUserId(int k);
bool IsBotUserId(const std::string& userId);

// A made-up guest's short profile (CreateGuestProfile): "Guest" and 1111..9998, a catalogue avatar.
nlohmann::json MakeGuestProfile();

// The four bot seats, "B0".."B3", made once with guest profiles; when they exist only their seat
// numbers are set to 0..3 again.
void MakeOrRenumberBotSeats(std::vector<OnlinePlayerData>& bots);

// The random-match seating. own is the master's seat, others the humans in the room in the
// service's order. One other human sits opposite the master with bots beside; with two or more
// the first two change places; a known partner always sits opposite (position 2).
std::vector<OnlinePlayerData> GenerateRandomMatchSeats(const OnlinePlayerData& own,
                                                       const std::vector<OnlinePlayerData>& others,
                                                       const std::vector<OnlinePlayerData>& bots,
                                                       const std::string& partnerId);

}  // namespace quorrel
