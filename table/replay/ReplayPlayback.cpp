/*
 * Steers a replay through the game clock and judges how it ends. Each Update lets the link play a
 * move that is due, checks the outcome, ends a seek that has reached its target and turns the
 * hands as chosen. Speed, pause and seek only change state that ApplyTimeScale turns into one time
 * scale. Without a replay link the queries answer zero or nothing and Update does no work.
 */
#include "table/replay/ReplayPlayback.h"

#include "engine/core/Device.h"
#include "table/match/GameController.h"
#include "table/players/Player.h"
#include "table/replay/ReplayMatchSync.h"

namespace quorrel {

ReplayMatchSync* ReplayPlayback::Link() { return dynamic_cast<ReplayMatchSync*>(&MatchSync::Current()); }

void ReplayPlayback::SetSpeed(double speed) {
  // Zero or less becomes normal speed, so that only Pause can stop the clock.
  speed_ = speed > 0 ? speed : 1;
  ApplyTimeScale();
}

void ReplayPlayback::Pause() {
  paused_ = true;
  ApplyTimeScale();
}

void ReplayPlayback::Play() {
  paused_ = false;
  ApplyTimeScale();
}

// The pause is lifted so the clock can run. A target that is already reached ends the seek in the
// next Update.
void ReplayPlayback::RunTo(std::size_t movesPlayed) {
  stopAt_ = movesPlayed;
  paused_ = false;
  ApplyTimeScale();
}

std::size_t ReplayPlayback::MovesPlayed() const {
  const auto* link = Link();
  return link ? link->MovesPlayed() : 0;
}

std::size_t ReplayPlayback::MoveCount() const {
  const auto* link = Link();
  return link ? link->Record().moves.size() : 0;
}

const ReplayRecord* ReplayPlayback::Record() const {
  const auto* link = Link();
  return link ? &link->Record() : nullptr;
}

// Moves in turns 1, 1, 2, 3, 3 give 0, 2, 3, 5. A record without moves gives just 0.
std::vector<std::size_t> ReplayPlayback::TurnStarts() const {
  std::vector<std::size_t> starts;
  const ReplayRecord* record = Record();
  if (!record) return starts;
  for (std::size_t i = 0; i < record->moves.size(); ++i) {
    if (i == 0 || record->moves[i].turn != record->moves[i - 1].turn) starts.push_back(i);
  }
  starts.push_back(record->moves.size());
  return starts;
}

// With starts 0, 2, 3, 5, both 0 and 1 moves played lead to 2, and 2 leads to 3.
std::size_t ReplayPlayback::NextTurnStart() const {
  const std::size_t played = MovesPlayed();
  for (const std::size_t start : TurnStarts()) {
    if (start > played) return start;
  }
  return MoveCount();
}

// Starts equal to the moves played are passed over, so stepping back from a turn's start moves on:
// with starts 0, 2, 3, 5, position 4 gives 3 and position 3 gives 2.
std::size_t ReplayPlayback::PreviousTurnStart() const {
  const std::size_t played = MovesPlayed();
  std::size_t previous = 0;
  for (const std::size_t start : TurnStarts()) {
    if (start >= played) break;
    previous = start;
  }
  return previous;
}

void ReplayPlayback::ApplyTimeScale() const {
  auto& clock = engine::Device::Current().GetClock();
  // A seek outranks the pause, and the pause outranks the speed. At scale 0 game time stands
  // still, so no move falls due.
  clock.SetTimeScale(stopAt_ ? kSeekTimeScale : paused_ ? 0 : speed_);
}

void ReplayPlayback::ShowChosenHands() const {
  const auto* controller = GameController::Instance();
  if (!controller || controller->phase == TurnPhase::Over) return;  // the winning layout shows itself
  for (Player* player : controller->players) {
    if (showAllHands || player->seatIndex == 0) {
      // Set again every frame because the table turns cards too: in team play a seat's
      // EndPlayerInteraction shows the hand of seat 2.
      player->hand->ShowCards();
    } else {
      player->hand->HideCards();
    }
  }
}

void ReplayPlayback::Update() {
  ReplayMatchSync* link = Link();
  if (!link) return;
  if (outcome_ == Outcome::Playing) {
    link->PlayDue(engine::Device::Current().GetClock().GameTime());
    CheckOutcome(*link);
  }
  if (stopAt_ && (link->MovesPlayed() >= *stopAt_ || outcome_ != Outcome::Playing)) {
    stopAt_.reset();
    // After the last move the match still has its end to play.
    paused_ = outcome_ == Outcome::Playing && !link->AllMovesPlayed();
    ApplyTimeScale();
  }
  ShowChosenHands();
}

// A failure is looked at first, since a match that has stopped on a bad move would otherwise never
// be settled. Once an outcome is set, Update does not call this again.
void ReplayPlayback::CheckOutcome(const ReplayMatchSync& link) {
  if (link.Failure()) {
    outcome_ = Outcome::Damaged;
    reason_ = *link.Failure();
    return;
  }
  const auto* controller = GameController::Instance();
  if (!controller) return;
  const auto& expected = link.Record().result;
  if (controller->phase == TurnPhase::Over) {
    // Winner and turn must match and the record must be used up; a win with moves left over counts
    // as different.
    const bool same = controller->PlayerIndex == expected.seat && controller->turnSerial == expected.turn &&
                      link.AllMovesPlayed();
    outcome_ = same ? Outcome::Reproduced : Outcome::Differs;
    if (!same) {
      reason_ = "seat " + std::to_string(controller->PlayerIndex) + " won in turn " +
                std::to_string(controller->turnSerial) + "; the record says seat " + std::to_string(expected.seat) +
                " in turn " + std::to_string(expected.turn);
    }
    return;
  }
  // Waits until the table asks for another choice, because the last move may still be on its way
  // to ending the match.
  if (link.AllMovesPlayed() && controller->IsAwaitingChoice()) {
    outcome_ = Outcome::Differs;
    reason_ = "the record ends in turn " + std::to_string(controller->turnSerial) + " before the match is decided";
  }
}

}  // namespace quorrel
