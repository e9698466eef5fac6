/*
 * Plays a run of matches on one engine device: each round loads the table scene, then steps the
 * clock until the game-over callback fires or the turn cap is passed, pressing the play button for
 * the local seat. A log registered as match observer writes the moves and wins, and its won flag
 * tells the loop which matches were decided. The random seed is set once, before the first match.
 */
#include "app/autoplay/Autoplay.h"

#include <ostream>
#include <string>

#include "app/GameSetup.h"
#include "app/ScratchDirectory.h"
#include "engine/core/Device.h"
#include "social/invitations/DynamicLinkHandler.h"
#include "table/cards/PseudoRandom.h"
#include "table/match/GameController.h"
#include "table/match/MatchObserver.h"
#include "table/match/MatchSettings.h"
#include "table/players/Player.h"
#include "table/replay/ReplayRecorder.h"
#include "table/replay/TableCards.h"
#include "table/scene/TableScene.h"

namespace quorrel {

namespace {

// Twenty seconds at the usual step: a match that waits on nothing still has its turn cap checked.
constexpr std::uint64_t kMaxFramesPassed = 600;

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

}  // namespace

AutoplaySummary RunAutoplay(const AutoplayOptions& options, std::ostream& out) {
  // Declared before the device, so it is destroyed after it and outlives the device that may use
  // its path.
  ScratchDirectory scratch("autoplay");
  engine::Device device({.name = "autoplay",
                         .dataDir = options.replayDir.value_or(scratch.path),
                         .randomSeed = 1,
                         .echoLog = false});
  engine::DeviceScope scope(device);
  SetUpDevice(device);
  if (options.replayDir) {
    auto& keeper = device.GetWorld().Create("Replays");
    device.GetWorld().KeepAcrossScenes(keeper);
    keeper.AddComponent<ReplayRecorder>();
  }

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
    // No second start of the game hands invite links to this run, which plays against the
    // computer alone: its watch for them (a file check twice a second) is switched off.
    if (auto* links = DynamicLinkHandler::Instance()) links->StopAllRoutines();
    if (auto* controller = GameController::Instance()) {
      controller->onShowGameOver = [&over](bool, int) { over = true; };
    }
    while (!over) {
      if (options.passIdleFrames) {
        // The call returns how many frames of the clock went by, though the loop ran once: a
        // return of 40 adds 40 to frames and 1 to framesRun.
        summary.frames += static_cast<long long>(device.StepToNextWakeUp(options.frameStep, kMaxFramesPassed));
      } else {
        device.Step(options.frameStep);
        ++summary.frames;
      }
      ++summary.framesRun;
      GameController* controller = GameController::Instance();
      if (!controller) break;
      // With maxTurns at 1000 the cap strikes once turnSerial reaches 1001. A won match is exempt,
      // so it runs on to its game-over callback.
      if (controller->turnSerial > options.maxTurns && !log.won) {
        out << match << ' ' << options.maxTurns << " CAP\n";
        ++summary.matchesCapped;
        break;
      }
      if (controller->HasActivePlayer() && controller->ActivePlayer().isLocal && controller->IsAwaitingChoice()) {
        controller->ActivePlayer().OnPlayButton();
      }
    }
    // Capped matches count here too, while matchesDecided needs a win.
    ++summary.matchesPlayed;
    if (log.won) {
      ++summary.matchesDecided;
      // Read while this match's table still stands, since the next round loads the scene again.
      summary.finalTables.push_back(DescribeTableCards());
    }
  }
  // The observers were given the address of a local, so it is withdrawn before the function
  // returns.
  MatchObservers::Remove(&log);
  summary.gameSeconds = device.GetClock().GameTime();
  return summary;
}

}  // namespace quorrel
