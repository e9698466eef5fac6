#pragma once
// Drives a replay at the table: the record's moves are played as they fall due, the chosen hands
// are kept face up, playing stops at a move when asked (stepping, seeking), and the end says
// whether the match came out as it was recorded. Speeds and pausing are the game clock's time
// scale, so every animation of the table follows them.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Singleton.h"

namespace quorrel {

class ReplayMatchSync;
struct ReplayRecord;

class ReplayPlayback : public engine::Cloneable<ReplayPlayback>, public engine::DeviceSingleton<ReplayPlayback> {
 public:
  // Fast enough that a long match is rebuilt in a few seconds, slow enough that every step of the
  // table still runs in order (each waits at least a frame).
  static constexpr double kSeekTimeScale = 400;

  enum class Outcome { Playing, Reproduced, Differs, Damaged };

  bool showAllHands = true;  // else only the recording player's own hand

  void SetSpeed(double speed);  // 1, 2 or 4 while playing
  double Speed() const { return speed_; }
  void Pause();
  void Play();
  bool Paused() const { return paused_; }
  // Plays on as fast as the table allows up to this many moves played, then pauses there.
  void RunTo(std::size_t movesPlayed);
  bool Seeking() const { return stopAt_.has_value(); }
  // Moves played so far, and where the turn after the current one begins (for stepping).
  std::size_t MovesPlayed() const;
  std::size_t NextTurnStart() const;
  // Where the turn before the current one began (the current one's start when in the middle of it).
  std::size_t PreviousTurnStart() const;
  // Where each turn of the record begins, in moves played, and the record's end last.
  std::vector<std::size_t> TurnStarts() const;
  std::size_t MoveCount() const;
  // The record being played, if any.
  const ReplayRecord* Record() const;

  Outcome GetOutcome() const { return outcome_; }
  const std::string& OutcomeReason() const { return reason_; }

 protected:
  void Awake() override { RegisterInstance(this); }
  void OnDestroy() override { ClearInstance(this); }
  void Update() override;

 private:
  static ReplayMatchSync* Link();
  void ApplyTimeScale() const;
  void ShowChosenHands() const;
  void CheckOutcome(const ReplayMatchSync& link);

  double speed_ = 1;
  bool paused_ = false;
  std::optional<std::size_t> stopAt_;
  Outcome outcome_ = Outcome::Playing;
  std::string reason_;
};

}  // namespace quorrel
