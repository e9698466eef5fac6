/*
 * Builds the seating of a random match and turns seat lists into JSON and back. Bot seats fill the
 * places that humans leave free, and the resulting order is the order WriteSeatList puts on the
 * wire. ReadSeatList checks a received list entry by entry and rejects the whole list at the first
 * fault. Both directions pass profiles through ShortProfileOf, so they carry the same four keys.
 */
#include "multiplayer/sync/SeatList.h"

#include <algorithm>
#include <set>

#include "multiplayer/MessageChecks.h"
#include "multiplayer/seats/MadeUpProfiles.h"

namespace quorrel {

namespace {

using Json = nlohmann::json;

// Missing fields get defaults: empty text for "N" and "F", an empty map for an "A" that is absent
// or no map, and the text "0" for "f".
Json ShortProfileOf(const Json& seat) {
  return Json{{"N", seat.value("N", "")},
              {"A", seat.contains("A") && seat["A"].is_object() ? seat["A"] : Json::object()},
              {"F", seat.value("F", "")},
              {"f", seat.contains("f") ? seat["f"] : Json("0")}};
}

}  // namespace

std::string BotUserId(int k) { return "B" + std::to_string(k); }

bool IsBotUserId(const std::string& userId) {
  // The upper bound is exclusive: with four seats "B3" passes, while "B4" and "B10" do not.
  return userId.size() == 2 && userId[0] == 'B' && userId[1] >= '0' && userId[1] < '0' + kSeatCount;
}

engine::Result<SeatListMessage> ReadSeatList(const Json& list) {
  if (!list.is_array() || list.empty() || list.size() > static_cast<std::size_t>(kSeatCount)) {
    return engine::Error{"the seat list does not hold 1 to 4 seats"};
  }
  SeatListMessage read;
  std::set<std::string> ids;
  for (const Json& seat : list) {
    if (!seat.is_object()) return engine::Error{"a seat is not a map"};
    // A missing key reads as null, which then fails the type checks below like any wrong type.
    const Json id = seat.value("I", Json());
    const Json bot = seat.value("B", Json());
    if (!id.is_string() || !CheckUserId(id.get<std::string>())) return engine::Error{"a seat has no usable user id"};
    if (!bot.is_boolean()) return engine::Error{"\"B\" is not a boolean"};
    OnlinePlayerData data;
    data.userId = id.get<std::string>();
    data.isBot = bot.get<bool>();
    // The master may play a human's seat for a while; a bot's seat is never a human's.
    if (IsBotUserId(data.userId) && !data.isBot) return engine::Error{"a bot's seat is marked human"};
    if (!ids.insert(data.userId).second) return engine::Error{"a user holds two seats"};
    data.profile = ShortProfileOf(seat);
    if (seat.contains("M")) {
      // The mark must be the text "1", not the number. A masterUserId that is already set reveals
      // a second mark.
      if (seat["M"] != "1" || !read.masterUserId.empty() || IsBotUserId(data.userId)) {
        return engine::Error{"a faulty master mark"};
      }
      read.masterUserId = data.userId;
    }
    read.seats.push_back(std::move(data));
  }
  return read;
}

Json WriteSeatList(const std::vector<OnlinePlayerData>& seats, const std::string& masterUserId) {
  Json list = Json::array();
  for (const OnlinePlayerData& seat : seats) {
    // Looking up keys needs a JSON object, so a profile that is none is replaced by an empty one
    // and written with defaults.
    Json entry = ShortProfileOf(seat.profile.is_object() ? seat.profile : Json::object());
    entry["I"] = seat.userId;
    entry["B"] = seat.isBot;
    // If masterUserId matches no human seat, the list goes out without a mark.
    if (!IsBotUserId(seat.userId) && seat.userId == masterUserId) entry["M"] = "1";
    list.push_back(std::move(entry));
  }
  return list;
}

Json MakeGuestProfile() { return CreateGuestProfile().ToShortDictionary(); }

void MakeOrRenumberBotSeats(std::vector<OnlinePlayerData>& bots) {
  // Any count other than four discards the list and makes new guests; exactly four keep their ids
  // and profiles.
  if (bots.size() != static_cast<std::size_t>(kSeatCount)) {
    bots.clear();
    for (int k = 0; k < kSeatCount; ++k) {
      OnlinePlayerData bot;
      bot.userId = BotUserId(k);
      bot.isBot = true;
      bot.isConnected = true;
      bot.profile = MakeGuestProfile();
      bots.push_back(std::move(bot));
    }
  }
  for (int k = 0; k < kSeatCount; ++k) bots[static_cast<std::size_t>(k)].localIndex = k;
}

std::vector<OnlinePlayerData> GenerateRandomMatchSeats(const OnlinePlayerData& own,
                                                       const std::vector<OnlinePlayerData>& others,
                                                       const std::vector<OnlinePlayerData>& bots,
                                                       const std::string& partnerId) {
  std::vector<OnlinePlayerData> seats{own};
  seats.front().localIndex = 0;
  // Bots are picked by seat position. A missing one gives a default player, so the list still
  // reaches four seats.
  const auto bot = [&](std::size_t k) { return k < bots.size() ? bots[k] : OnlinePlayerData{}; };
  // With one other human X the order becomes own, bot 1, X, bot 3.
  if (others.size() == 1) seats.push_back(bot(1));
  for (const OnlinePlayerData& other : others) {
    if (seats.size() >= static_cast<std::size_t>(kSeatCount)) break;
    seats.push_back(other);
  }
  while (seats.size() < static_cast<std::size_t>(kSeatCount)) seats.push_back(bot(seats.size()));
  // With others X and Y the list own, X, Y, bot 3 becomes own, Y, X, bot 3.
  if (others.size() >= 2) std::swap(seats[1], seats[2]);
  // This runs after the swap above so that the partner has the last word on position 2. The search
  // skips the own seat, and an unknown id changes nothing.
  if (!partnerId.empty()) {
    const auto partner = std::find_if(seats.begin() + 1, seats.end(),
                                      [&](const OnlinePlayerData& seat) { return seat.userId == partnerId; });
    if (partner != seats.end()) std::iter_swap(partner, seats.begin() + 2);
  }
  for (std::size_t k = 0; k < seats.size(); ++k) seats[k].localIndex = static_cast<int>(k);
  return seats;
}

}  // namespace quorrel
