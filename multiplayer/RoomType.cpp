/*
 * Turns the current match settings into a code, applies a code to them, and picks labels from
 * single characters of a code; writer and readers share no table, so a change to the order of the
 * positions has to be made in each function.
 */
#include "multiplayer/RoomType.h"

#include "table/match/MatchSettings.h"

namespace quorrel {

namespace {
// The size is tested first, so a position beyond the end of a short code reads as off.
bool IsOn(std::string_view code, std::size_t position) { return code.size() > position && code[position] == '1'; }
}  // namespace

std::string GetCurrentRoomType() {
  const auto& settings = MatchSettings::Current();
  std::string code;
  code += settings.IsWildCardEnabled ? '1' : '0';
  code += settings.Is2v2 ? '1' : '0';
  // The enum's number becomes the digit, so the order of GameMode has to agree with the digits
  // SetRoomProperties tests for.
  code += static_cast<char>('0' + static_cast<int>(settings.Mode));
  return code;
}

bool SetRoomProperties(std::string_view code) {
  if (code.size() != 3) return false;
  auto& settings = MatchSettings::Current();
  settings.IsWildCardEnabled = IsOn(code, 0);
  settings.Is2v2 = IsOn(code, 1);
  settings.Mode = code[2] == '0' ? GameMode::Default : code[2] == '1' ? GameMode::Custom : GameMode::LAN;
  return true;
}

std::string_view GetGameType(std::string_view code) { return IsOn(code, 0) ? "Quorrel" : "Classic"; }
// The temporary code dies with this statement, but the view returned points at a string literal
// and stays valid.
std::string_view GetGameType() { return GetGameType(GetCurrentRoomType()); }
std::string_view GetTeamType(std::string_view code) { return IsOn(code, 1) ? "2v2" : "Singles"; }

std::string_view GetGameMode(std::string_view code) {
  if (code.size() > 2 && code[2] == '0') return "Online";
  if (code.size() > 2 && code[2] == '1') return "Custom";
  return "Local";
}

}  // namespace quorrel
