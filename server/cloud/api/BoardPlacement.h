#pragma once
// Where one player's new win count goes on a board's "players" list ({"I", "P", "W"} entries,
// most wins first, ties in order of arrival, at most maxPlayers long).
#include <cstddef>
#include <optional>

#include <nlohmann/json.hpp>

namespace cloud {

// Whether a stored "players" value has the board's shape.
bool IsBoardList(const nlohmann::json& players);

// The list with the entry in place of the player's old one, or nullopt when the player is not on
// a full board and does not beat its last entry (nothing to write).
std::optional<nlohmann::json> PlaceEntry(const nlohmann::json& players, const nlohmann::json& entry,
                                         std::size_t maxPlayers);

}  // namespace cloud
