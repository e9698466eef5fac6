#pragma once
// The room type code: three characters naming the match rules of a room, written from the current
// match settings and read back into them. Position 1 the wild-deuce rule ("1" on), position 2 team
// play ("1" two against two), position 3 the game mode ("0" Default, "1" Custom, "2" LAN). Reading
// is lenient: only "1" switches a rule on, and any mode other than "0" and "1" is LAN.
#include <string>
#include <string_view>

namespace quorrel {

std::string GetCurrentRoomType();
// Sets the rules and the mode from a code; a text that is not exactly three characters changes
// nothing and gives false.
bool SetRoomProperties(std::string_view code);

// Display labels: "Quorrel" or "Classic", "2v2" or "Singles", "Online", "Custom" or "Local".
std::string_view GetGameType(std::string_view code);
std::string_view GetGameType();  // for the rules currently set
std::string_view GetTeamType(std::string_view code);
std::string_view GetGameMode(std::string_view code);

}  // namespace quorrel
