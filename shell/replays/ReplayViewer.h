#pragma once
// Watching a replay: the viewer outlives the scene loads a replay needs (into the table, again
// from the deal to seek back, out to the menu) and holds the replay session meanwhile, so the
// device's own match link and settings return the moment the player leaves.
#include <cstddef>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Singleton.h"
#include "table/replay/ReplaySession.h"

namespace engine {
class Device;
}

namespace quorrel {

class ReplayViewer : public engine::Cloneable<ReplayViewer>, public engine::DeviceSingleton<ReplayViewer> {
 public:
  // Opens the table for this record.
  static void Watch(const ReplayRecord& record);
  // Registers the viewer's part of every table load and the menu's "Replays" entry.
  static void Install(engine::Device& device);

  ReplayViewer() = default;
  // A copy watches nothing: a session belongs to one viewer.
  ReplayViewer(const ReplayViewer& other) : engine::Cloneable<ReplayViewer>(other) {}

  // Goes to the point where this many moves are played: straight on when it lies ahead, from the
  // deal again when it lies behind.
  void SeekTo(std::size_t movesPlayed);
  // Back to the menu, the device as it was before the replay.
  void Exit();
  bool Active() const { return session_.has_value(); }

 protected:
  void Awake() override { RegisterInstance(this); }
  void OnDestroy() override { ClearInstance(this); }

 private:
  void OnTableLoaded();

  std::optional<ReplaySession> session_;
  std::optional<std::size_t> seekAfterLoad_;
};

}  // namespace quorrel
