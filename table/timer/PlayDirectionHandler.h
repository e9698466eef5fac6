#pragma once
// The spinning arrow that shows which way the turn passes. A change of direction swaps the arrows
// and gives the new one a burst of spin that eases back. The arrow is drawn at a fixed set of
// angles, kDrawnAngleStep apart, so that the renderer reuses its drawings as it comes round; at its
// faint opacity and steady speed the steps do not show.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Singleton.h"

namespace engine {
class GameObject;
}

namespace quorrel {

class PlayDirectionHandler : public engine::Cloneable<PlayDirectionHandler>,
                             public engine::DeviceSingleton<PlayDirectionHandler> {
 public:
  // The arrows for direction -1 (index 0) and +1 (index 1).
  engine::Ref<engine::GameObject> indicators[2];
  int direction = 1;  // index of the visible arrow
  float rotationSpeed = 1;
  float speed = 1;
  float wait = 1;
  float angles[2] = {0, 0};  // degrees each arrow has turned; drawn to the nearest step

  static constexpr float kDrawnAngleStep = 3;

  void SetDirection(int playDirection);

 protected:
  void Awake() override { RegisterInstance(this); }
  void OnDestroy() override { ClearInstance(this); }
  void Update() override;
  // The arrow only shows: after frames passed over it turns by all of their time at once.
  void AddWakeUp(engine::WakeUp&) const override {}
};

}  // namespace quorrel
