/*
 * Rebuilds one recorded match on a device of its own and prints its moves as they are played. The
 * record is read first, then the session is opened on it, and only then is the table loaded and
 * given a playback component that runs to the last move. Frames are stepped until the game-over
 * hook fires or the playback reports a fault, and the playback's outcome decides the result.
 */
#include "app/replay/ReplayRun.h"

#include <ostream>

#include "app/GameSetup.h"
#include "app/ScratchDirectory.h"
#include "engine/core/Device.h"
#include "table/match/GameController.h"
#include "table/replay/ReplayPlayback.h"
#include "table/replay/ReplaySession.h"
#include "table/replay/ReplayStore.h"
#include "table/replay/TableCards.h"
#include "table/scene/TableScene.h"

namespace quorrel {

namespace {
constexpr double kFrameStep = 1.0 / 30;
// Far beyond the longest match the record format holds; a replay that stalls ends here.
constexpr int kMostFrames = 2000000;
}  // namespace

ReplayRunResult RunReplay(const std::filesystem::path& file, std::ostream& out) {
  // Declared before the device, so the directory outlives it.
  ScratchDirectory scratch("replay");
  engine::Device device({.name = "replay", .dataDir = scratch.path, .randomSeed = 1, .echoLog = false});
  engine::DeviceScope scope(device);
  SetUpDevice(device);

  auto record = ReplayStore::Load(file);
  if (!record) return {ReplayRunResult::Kind::Unreadable, file.string() + ": " + record.error().message};
  ReplaySession session(record.value());
  session.Link().onPlayed = [&out](const ReplayMove& move) {
    out << "1 " << move.turn << ' ' << move.seat << ' ' << move.code << '\n';
  };
  device.Scenes().LoadScene(kTableSceneName);
  device.Step(kFrameStep);  // the table is built at the end of this frame
  GameController* controller = GameController::Instance();
  if (!controller) return {ReplayRunResult::Kind::Unreadable, "the table did not load"};
  bool shown = false;
  std::string finalTable;
  controller->onShowGameOver = [&](bool, int points) {
    // The cards are described inside the hook, while the final table still stands.
    out << "1 " << controller->turnSerial << ' ' << controller->PlayerIndex << " WIN " << points << '\n';
    finalTable = DescribeTableCards();
    shown = true;
  };
  auto& playback = controller->gameObject().AddComponent<ReplayPlayback>();
  playback.SetSpeed(ReplayPlayback::kSeekTimeScale);
  playback.RunTo(record.value().moves.size());

  for (int frame = 0; frame < kMostFrames && !shown; ++frame) {
    device.Step(kFrameStep);
    // Asked after each frame, so a bad record ends the run at once with its reason.
    const auto outcome = playback.GetOutcome();
    if (outcome == ReplayPlayback::Outcome::Damaged) return {ReplayRunResult::Kind::Damaged, playback.OutcomeReason()};
    if (outcome == ReplayPlayback::Outcome::Differs) return {ReplayRunResult::Kind::Differs, playback.OutcomeReason()};
  }
  // Also reached when the frames run out, which counts as a difference.
  if (playback.GetOutcome() != ReplayPlayback::Outcome::Reproduced) {
    return {ReplayRunResult::Kind::Differs, "the match did not come to an end"};
  }
  return {ReplayRunResult::Kind::Reproduced, {}, finalTable};
}

}  // namespace quorrel
