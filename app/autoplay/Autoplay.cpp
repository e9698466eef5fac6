#include "app/autoplay/Autoplay.h"

#include <filesystem>
#include <ostream>
#include <string>
#include <unistd.h>

#include "app/GameSetup.h"
#include "engine/core/Device.h"
#include "table/cards/PseudoRandom.h"
#include "table/match/GameController.h"
#include "table/match/MatchObserver.h"
#include "table/match/MatchSettings.h"
#include "table/players/Player.h"
#include "table/scene/TableScene.h"

namespace quorrel {

namespace {

class MoveLog : public MatchObserver {
 public:
  explicit MoveLog(std::ostream& out) : out_(out) {}
  int match = 0;
  bool won = false;

  void OnMove(int turn, int seat, const std::string& code) override {
    out_ << match << ' ' << turn << ' ' << seat << ' ' << code << '\n';
  }
  void OnWin(int turn, int seat, int localPoints) override {
    out_ << match << ' ' << turn << ' ' << seat << " WIN " << localPoints << '\n';
    won = true;
  }

 private:
  std::ostream& out_;
};

// A scratch data directory, so that a tool run never touches the player's own files.
struct ScratchDirectory {
  ScratchDirectory()
      : path(std::filesystem::temp_directory_path() / ("quorrel-autoplay-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(path);
  }
  ~ScratchDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  std::filesystem::path path;
};

}  // namespace

AutoplaySummary RunAutoplay(const AutoplayOptions& options, std::ostream& out) {
  ScratchDirectory scratch;
  engine::Device device({.name = "autoplay", .dataDir = scratch.path, .randomSeed = 1, .echoLog = false});
  engine::DeviceScope scope(device);
  SetUpDevice(device);

  auto& settings = MatchSettings::Current();
  settings.IsWildCardEnabled = options.wild;
  settings.Is2v2 = options.team;
  settings.Mode = GameMode::Default;
  settings.AllowPause = true;
  PseudoRandom::SetSeed(options.seed);

  MoveLog log(out);
  MatchObservers::Add(&log);
  AutoplaySummary summary;
  for (int match = 1; match <= options.matches; ++match) {
    log.match = match;
    log.won = false;
    bool over = false;
    device.Scenes().LoadScene(kTableSceneName);
    device.Step(options.frameStep);  // the table is built at the end of this frame
    if (auto* controller = GameController::Instance()) {
      controller->onShowGameOver = [&over](bool, int) { over = true; };
    }
    while (!over) {
      device.Step(options.frameStep);
      ++summary.frames;
      GameController* controller = GameController::Instance();
      if (!controller) break;
      if (controller->turnSerial > options.maxTurns && !log.won) {
        out << match << ' ' << options.maxTurns << " CAP\n";
        ++summary.matchesCapped;
        break;
      }
      if (controller->HasActivePlayer() && controller->ActivePlayer().isLocal && controller->IsAwaitingChoice()) {
        controller->ActivePlayer().OnPlayButton();
      }
    }
    ++summary.matchesPlayed;
    if (log.won) ++summary.matchesDecided;
  }
  MatchObservers::Remove(&log);
  summary.gameSeconds = device.GetClock().GameTime();
  return summary;
}

}  // namespace quorrel
