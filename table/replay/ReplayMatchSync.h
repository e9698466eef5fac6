#pragma once
// Plays a recorded match through the real match logic: the deal from the recorded seed and dealer,
// then every seat's moves from the record, one at a time, the way a device replays the moves that
// other devices send. Nothing is authored here, so nothing is sent or reported.
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "table/match/MatchSync.h"
#include "table/match/OnlinePlayerData.h"
#include "table/replay/ReplayRecord.h"

namespace quorrel {

class ReplayMatchSync final : public MatchSync {
 public:
  // Game seconds between one move and the next at normal speed.
  static constexpr double kMoveSeconds = 0.6;

  explicit ReplayMatchSync(ReplayRecord record) : record_(std::move(record)) {}

  // Told of every move the match took from the record.
  std::function<void(const ReplayMove&)> onPlayed;

  bool IsMultiplayer() const override { return true; }
  bool IsMaster() const override { return false; }
  int GetMasterIndex() const override { return record_.dealer; }
  void StartGame() override;
  bool CanSendCardOnServer(const Player&) const override { return false; }
  bool PlayCard(const std::string&) override { return false; }
  bool EnableTurn(Player&) override { return true; }
  void AskForDiscard(Player& player) override;

  // Plays the next move once the seat awaits it and its time has come; call every frame.
  void PlayDue(double gameTime);

  const ReplayRecord& Record() const { return record_; }
  std::size_t MovesPlayed() const { return next_; }
  bool AllMovesPlayed() const { return next_ >= record_.moves.size(); }
  // Why the record could not be played on (a move that does not fit its turn), if it could not.
  const std::optional<std::string>& Failure() const { return failure_; }

 private:
  ReplayRecord record_;
  OnlinePlayerData seats_[4];
  std::size_t next_ = 0;
  engine::Ref<Player> awaiting_;
  std::optional<double> dueAt_;
  std::optional<std::string> failure_;
};

}  // namespace quorrel
