#pragma once
// Records every match played on this device, from its deal to its win, and keeps the finished
// record in the replay store. A match left before it is decided is not kept.
#include <optional>

#include "engine/core/Component.h"
#include "table/match/MatchObserver.h"
#include "table/replay/ReplayRecord.h"

namespace quorrel {

class ReplayRecorder : public engine::Cloneable<ReplayRecorder>, public MatchObserver {
 public:
  void OnDeal(std::int32_t seed, int dealer) override;
  void OnMove(int turn, int seat, const std::string& code) override;
  void OnWin(int turn, int seat, int localPoints) override;

  // The record of the match under way, if one is.
  const std::optional<ReplayRecord>& Current() const { return current_; }

 protected:
  void OnEnable() override { MatchObservers::Add(this); }
  void OnDisable() override { MatchObservers::Remove(this); }

 private:
  std::optional<ReplayRecord> current_;
};

}  // namespace quorrel
