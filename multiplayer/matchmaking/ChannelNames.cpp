/*
 * Builds and recognises channel names for matchmaking. Building and testing share the same
 * prefixes and canonical form, so a name made here is recognised however its letters are cased.
 */
#include "multiplayer/matchmaking/ChannelNames.h"

#include <algorithm>

#include "platform/chat/ChatClient.h"

namespace quorrel {

namespace {

constexpr std::string_view kSinglesPrefix = "RandomMatchMaking_";
constexpr std::string_view kTeamPrefix = "RandomTeamMaking";

std::string_view StagePart(SearchKind kind) { return kind == SearchKind::SoloForPartner ? "_1_" : "_2_"; }

}  // namespace

// For example, TeamForTeam with n 3 and room type \"ab\" gives \"randomteammaking_2_3_ab_v1.0.2\".
std::string SearchChannelName(SearchKind kind, int n, std::string_view roomType) {
  std::string name = kind == SearchKind::Singles ? std::string(kSinglesPrefix)
                                                 : std::string(kTeamPrefix) + std::string(StagePart(kind));
  name += std::to_string(n) + "_" + std::string(roomType) + "_v" + std::string(kAppVersion);
  return platform::chat::CanonicalName(name);
}

int SearchChannelCapacity(SearchKind kind) {
  return kind == SearchKind::Singles ? kSinglesChannelCapacity : kTeamChannelCapacity;
}

bool IsSearchChannel(std::string_view channel) {
  const std::string name = platform::chat::CanonicalName(channel);
  return name.starts_with(platform::chat::CanonicalName(kSinglesPrefix)) ||
         name.starts_with(platform::chat::CanonicalName(kTeamPrefix));
}

bool IsTeamChannel(std::string_view channel, SearchKind kind) {
  // StagePart answers \"_2_\" for every kind except SoloForPartner, so without this line Singles
  // would match the team-against-team channels.
  if (kind == SearchKind::Singles) return false;
  const std::string prefix = platform::chat::CanonicalName(std::string(kTeamPrefix) + std::string(StagePart(kind)));
  return platform::chat::CanonicalName(channel).starts_with(prefix);
}

bool IsUsableRoomName(std::string_view name) {
  if (name.empty() || name.size() > 128) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    // Explicit ranges keep the test independent of the locale; upper-case letters are refused, not
    // converted.
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
  });
}

std::string NewGameRoomName(engine::RandomSource& random) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string name;
  for (int k = 0; k < 32; ++k) {
    // Hyphens before digits 8, 12, 16 and 20 split the name 8-4-4-4-12: 32 digits and 4 hyphens
    // make 36 characters.
    if (k == 8 || k == 12 || k == 16 || k == 20) name += '-';
    int digit = random.Range(0, 16);
    if (k == 12) digit = 4;                     // version 4: random
    // Keeps the two low random bits and fixes the upper two: a draw of 13 gives 8 + 1 = 9, and the
    // result stays within 8 to b.
    if (k == 16) digit = 8 + (digit & 3);       // the variant bits
    name += kHex[digit];
  }
  return name;
}

}  // namespace quorrel
