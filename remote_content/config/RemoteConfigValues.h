#pragma once
// The remote configuration values as the game uses them. Reading a fetched map starts from the
// in-app defaults ("Version" "1.2.0", "ForceUpdate" false, "MaxLeaderboardPlayers" 50,
// "DefaultGameMode" 0; the other keys false or empty); a value of the wrong kind or out of range
// keeps its default and is reported.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace quorrel {

inline constexpr const char* kBuildVersion = "1.2.0";

struct RemoteConfigValues {
  static constexpr std::int32_t kMinLeaderboardPlayers = 1;
  static constexpr std::int32_t kMaxLeaderboardPlayers = 500;
  static constexpr std::size_t kMaxTextBytes = 2000;

  std::string version = kBuildVersion;
  bool forceUpdate = false;
  std::int32_t maxLeaderboardPlayers = 50;
  std::int32_t defaultGameMode = 0;
  bool isNews = false;
  bool newsShowOnce = false;
  std::string newsTitle;
  std::string newsHeader;
  std::string newsLine1;
  std::string newsLine2;
  std::string newsLine3;
  std::string newsLink;
  bool allowReview = false;

  // Only a version greater than this build's as text, character by character, prompts (so
  // "1.10.0" counts as older than "1.2.0").
  bool IsNewerThanBuild() const { return version > kBuildVersion; }
};

// values: the "values" map of the configuration answer. complaints: one line per value not taken.
RemoteConfigValues ReadRemoteConfig(const nlohmann::json& values, std::vector<std::string>& complaints);

}  // namespace quorrel
