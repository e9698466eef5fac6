#pragma once
// The controls over the table while a replay plays: back and forward a turn, play and pause, the
// speed (1x, 2x, 4x), a slider to seek to any turn, all hands face up or only the player's own, and
// the way out. It says which turn is shown and, at the end, who won, or that the record did not
// play to its end.
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Singleton.h"

namespace engine {
class GameObject;
class Slider;
class Text;
}  // namespace engine

namespace quorrel {

class ReplayControlsUI : public engine::Cloneable<ReplayControlsUI>,
                         public engine::DeviceSingleton<ReplayControlsUI> {
 public:
  static constexpr const char* kTemplatePath = "Prefabs/UI/ReplayControlsUI";
  // A seek waits until the slider rests this long, so a drag rebuilds the table once.
  static constexpr double kSeekSettleSeconds = 0.3;

  static ReplayControlsUI* ShowUI();

  // The control's action, as its button does it (for tests too).
  void Press(const std::string& control);

 protected:
  void Awake() override;
  void OnDestroy() override { ClearInstance(this); }
  void Update() override;

 private:
  void ShowState();
  void SetLabel(const char* path, const std::string& text) const;

  engine::Ref<engine::Slider> seek_;
  std::optional<int> seekTurn_;
  double seekAskedAt_ = 0;
};

}  // namespace quorrel
