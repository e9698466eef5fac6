/*
 * Rebuilds a ranked list instead of editing it: the player's old entry is left out, the new one is
 * inserted by win count, and the tail is cut. PlaceEntry reads fields without checking them, so a
 * stored list has to pass IsBoardList first.
 */
#include "server/cloud/api/BoardPlacement.h"

#include <algorithm>

namespace cloud {

bool IsBoardList(const nlohmann::json& players) {
  return players.is_array() && std::all_of(players.begin(), players.end(), [](const nlohmann::json& entry) {
           // The contains tests must come first, since reading a missing key of a const object is
           // undefined. An empty array passes.
           return entry.is_object() && entry.contains("I") && entry["I"].is_string() && entry.contains("W") &&
                  entry["W"].is_number_integer();
         });
}

std::optional<nlohmann::json> PlaceEntry(const nlohmann::json& players, const nlohmann::json& entry,
                                         std::size_t maxPlayers) {
  const auto& uid = entry["I"];
  const std::int64_t wins = entry["W"].get<std::int64_t>();
  nlohmann::json list = nlohmann::json::array();
  bool found = false;
  for (const auto& player : players) {
    if (player["I"] == uid) {
      found = true;
    } else {
      list.push_back(player);
    }
  }
  // Only a newcomer can be turned away; a listed player is placed even with fewer wins. maxPlayers
  // must be at least 1.
  if (!found && list.size() >= maxPlayers && list[maxPlayers - 1]["W"].get<std::int64_t>() >= wins) return std::nullopt;
  // The newcomer goes after every entry with as many wins: equal entries keep their order.
  const auto place = std::find_if(list.begin(), list.end(),
                                  [&](const nlohmann::json& player) { return player["W"].get<std::int64_t>() < wins; });
  list.insert(place, entry);
  if (list.size() > maxPlayers) list.erase(list.begin() + static_cast<std::ptrdiff_t>(maxPlayers), list.end());
  return list;
}

}  // namespace cloud
