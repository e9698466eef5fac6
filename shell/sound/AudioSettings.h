#pragma once
// The audio settings panel: a music slider and an effects slider, 0 to 1. The panel's builder
// connects its slider elements: their value changes come in through OnSliderChanged with the
// control's name, and the panel shows values on them through showMusicSlider and showSfxSlider.
#include <functional>
#include <string_view>

#include "engine/core/Component.h"

namespace quorrel {

class AudioSettings : public engine::Cloneable<AudioSettings> {
 public:
  static constexpr std::string_view kMusicSliderName = "MusicSlider";
  static constexpr std::string_view kSfxSliderName = "SfxSlider";

  std::function<void(float)> showMusicSlider;
  std::function<void(float)> showSfxSlider;

  // "MusicSlider" sets the music volume, "SfxSlider" the effect volume. A slider that could not
  // change its volume (the master switch is off) is shown the volume in force again.
  void OnSliderChanged(std::string_view controlName, float value);

 protected:
  void Start() override;
  // The store is saved once the panel closes rather than on every step of a drag.
  void OnDisable() override;

 private:
  bool changed_ = false;
};

}  // namespace quorrel
