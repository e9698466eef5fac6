#pragma once
// The names of the chat channels that matchmaking uses. Searches run in numbered public channels
// per room type code: "RandomMatchMaking_" + n + "_" + type for singles (four subscribers),
// "RandomTeamMaking_1_" + n + "_" + type for solo players looking for a partner and
// "RandomTeamMaking_2_" + n + "_" + type for two partners looking for another team (two each).
// Every search name ends in "_v" + the application version, so that players of different
// versions, whose rules may differ, never meet. A match is played in a room with a fresh random
// name. Names are written as the service returns them: in lower case.
#include <string>
#include <string_view>

#include "engine/core/RandomSource.h"

namespace quorrel {

inline constexpr std::string_view kAppVersion = "1.0.2";
inline constexpr int kSinglesChannelCapacity = 4;
inline constexpr int kTeamChannelCapacity = 2;
inline constexpr int kGameRoomCapacity = 4;

enum class SearchKind { Singles, SoloForPartner, TeamForTeam };

std::string SearchChannelName(SearchKind kind, int n, std::string_view roomType);
int SearchChannelCapacity(SearchKind kind);
// Whether a channel is one of the search channels (any other channel is a game room).
bool IsSearchChannel(std::string_view channel);
bool IsTeamChannel(std::string_view channel, SearchKind kind);

// A room name received from another device is usable: 1 to 128 characters of lower-case letters,
// digits, '-', '_' and '.'.
bool IsUsableRoomName(std::string_view name);

// A random GUID in its 36-character hyphenated lower-case form.
std::string NewGameRoomName(engine::RandomSource& random);

}  // namespace quorrel
