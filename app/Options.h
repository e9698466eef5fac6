#pragma once
// The command line of the game, checked as it is read: anything unknown or malformed is refused.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

namespace quorrel {

struct AppOptions {
  bool help = false;
  bool headless = false;
  std::optional<std::filesystem::path> screenshot;
  std::optional<std::uint64_t> frames;  // stop after this many frames
  std::optional<double> seconds;        // stop after this many game seconds
  int width = 1280;
  int height = 720;
  std::optional<std::string> scene;  // start in this scene instead of the start scene

  // Headless matches against the computer (see app/autoplay/Autoplay.h).
  std::optional<int> autoplay;  // number of matches
  // Headless online matches of several devices in one process (app/simulate/OnlineSimulation.h).
  bool simulateOnline = false;
  int matches = 1;
  std::vector<int> humans{0, 1, 2, 3};
  double delayMin = 0;
  double delayMax = 0;
  double loss = 0;
  // A real chat server ("host:port") instead of the in-process one, and the key file its login
  // tokens are signed with (the self-hosted stack's, kept beside the server).
  std::optional<std::string> server;
  std::optional<std::filesystem::path> chatKey;
  std::int32_t seed = 0;
  bool wild = false;
  bool team = false;
  int maxTurns = 1000;

  bool HasLimit() const { return frames || seconds; }
  // True once the run has gone as far as its limit asks.
  bool LimitReached(std::uint64_t framesRun, double gameSeconds) const {
    return (frames && framesRun >= *frames) || (seconds && gameSeconds >= *seconds);
  }
};

// The arguments after the program name. A screenshot without a limit is taken after one frame.
engine::Result<AppOptions> ParseOptions(std::span<const std::string_view> args);
std::string UsageText();

}  // namespace quorrel
