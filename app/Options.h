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
#include "engine/render/RendererChoice.h"

namespace quorrel {

struct AppOptions {
  bool help = false;
  bool headless = false;
  std::optional<std::filesystem::path> screenshot;
  std::optional<std::uint64_t> frames;  // stop after this many frames
  std::optional<double> seconds;        // stop after this many game seconds
  int width = 1280;
  int height = 720;
  bool sizeGiven = false;  // --width or --height: the window takes that size, not the remembered one
  std::optional<std::filesystem::path> assets;  // the asset directory, instead of searching for it
  std::optional<std::string> scene;  // start in this scene instead of the start scene
  engine::RendererKind renderer = engine::RendererKind::Automatic;  // of the window

  // Headless matches against the computer (see app/autoplay/Autoplay.h).
  std::optional<int> autoplay;  // number of matches
  // Headless online matches of several devices in one process (app/simulate/OnlineSimulation.h).
  bool simulateOnline = false;
  int matches = 1;
  std::vector<int> humans{0, 1, 2, 3};
  double delayMin = 0;
  double delayMax = 0;
  double loss = 0;
  // With --server (below): the key file that the chat server's login tokens are signed with (the
  // self-hosted stack's, kept beside the server).
  std::optional<std::filesystem::path> chatKey;
  // Or, for --bot: the quorrel-cloud that hands out the chat logins; the bot plays as its account.
  std::optional<std::string> cloud;
  std::int32_t seed = 0;
  bool wild = false;
  bool team = false;
  int maxTurns = 1000;
  // Headless devices on the local network (app/lan/LanDevice.h).
  bool lanHost = false;
  bool lanJoin = false;
  std::string hostAddress;  // --lan-join: this host instead of the first one heard
  double waitSeconds = 60;
  // A headless online player against a chat server (app/online/OnlineBotClient.h).
  bool bot = false;
  std::optional<std::string> server;  // HOST:PORT; for --simulate-online also a list of cluster nodes
  std::string user;                   // empty: the device's identifier
  std::string openLink;               // an invite link to act on once the game runs; empty: none
  bool seedGiven = false;
  // A recorded match to rebuild and print (app/replay/ReplayRun.h).
  std::optional<std::filesystem::path> replay;
  // Where --autoplay keeps its matches' replays.
  std::optional<std::filesystem::path> replays;

  bool HasLimit() const { return frames || seconds; }
  // True once the run has gone as far as its limit asks.
  // Seconds of the unscaled clock: a paused match freezes game time, and the run must still end.
  bool LimitReached(std::uint64_t framesRun, double secondsRun) const {
    return (frames && framesRun >= *frames) || (seconds && secondsRun >= *seconds);
  }
};

// The arguments after the program name. A screenshot without a limit is taken after one frame.
engine::Result<AppOptions> ParseOptions(std::span<const std::string_view> args);
std::string UsageText();

}  // namespace quorrel
