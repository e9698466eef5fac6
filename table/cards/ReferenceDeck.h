#pragma once
// The reference pack: every card of the game in a fixed order, read from the data file
// "Data/ReferenceDeck". The order fixes every deal for a given seed, so every device of a match
// must read the same file. The pack is loaded once per device and outlives every table, so
// pointers to its cards stay valid for the device's whole life.
#include <string_view>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/core/Result.h"
#include "table/cards/Card.h"

namespace quorrel {

inline constexpr std::string_view kReferenceDeckPath = "Data/ReferenceDeck";

// Parses and checks a pack: a JSON list of {"name", "face", "suit"}, unique non-empty names,
// faces 1..13, suits 0..3 and at least kMinimumDeckSize cards. Errors name the path.
engine::Result<std::vector<Card>> ParseReferenceDeck(std::string_view text, std::string_view path);

// A four-seat deal of five cards each leaves the draw pile enough cards that it never runs empty
// while the discard pile holds its two cards.
inline constexpr std::size_t kMinimumDeckSize = 23;

// The current device's pack, loaded from its resources on first use; a failed load stays failed.
const engine::Result<std::vector<Card>>& DeviceReferenceDeck();

}  // namespace quorrel
