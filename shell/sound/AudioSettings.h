#pragma once
// The audio settings panel: a music slider and an effects slider, 0 to 1, which are the panel's
// descendants named "MusicSlider" and "SfxSlider". When the panel starts they show the music and
// effect volumes; moving one sets that volume, and playing sources follow on the next frame.
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Slider.h"

namespace quorrel {

class AudioSettings : public engine::Cloneable<AudioSettings> {
 public:
  static constexpr std::string_view kMusicSliderName = "MusicSlider";
  static constexpr std::string_view kSfxSliderName = "SfxSlider";

  engine::Ref<engine::Slider> musicSlider;
  engine::Ref<engine::Slider> sfxSlider;

  // Every slider of the panel reports here with its control's name. A slider whose move the
  // volume could not follow (the master switch is off) is put back to the volume in force.
  void OnSliderChanged(std::string_view controlName, float value);

 protected:
  void Awake() override;
  void Start() override;
  // The store is saved once the player lets go of the slider (or the panel closes), rather than
  // on every step of a drag, so that a change outlives the app.
  void Update() override;
  void AddWakeUp(engine::WakeUp& wake) const override {
    if (changed_) wake.NextFrame();
  }
  void OnDisable() override { SaveIfChanged(); }

 private:
  engine::Slider* Connect(std::string_view name);
  void SaveIfChanged();

  bool changed_ = false;
};

}  // namespace quorrel
