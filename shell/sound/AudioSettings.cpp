#include "shell/sound/AudioSettings.h"

#include "engine/core/Device.h"
#include "shell/sound/SoundController.h"

namespace quorrel {

namespace {
void Show(const std::function<void(float)>& slider, float value) {
  if (slider) slider(value);
}
}  // namespace

void AudioSettings::Start() {
  Show(showMusicSlider, SoundController::MusicVolume());
  Show(showSfxSlider, SoundController::SoundVolume());
}

void AudioSettings::OnSliderChanged(std::string_view controlName, float value) {
  if (controlName == kMusicSliderName) {
    SoundController::SetMusicVolume(value);
    if (SoundController::MusicVolume() != value) Show(showMusicSlider, SoundController::MusicVolume());
  } else if (controlName == kSfxSliderName) {
    SoundController::SetSoundVolume(value);
    if (SoundController::SoundVolume() != value) Show(showSfxSlider, SoundController::SoundVolume());
  } else {
    return;
  }
  changed_ = true;
}

void AudioSettings::OnDisable() {
  if (!changed_) return;
  changed_ = false;
  if (auto saved = engine::CurrentDevice().Settings().Save(); !saved) {
    engine::DeviceLog().Error("sound: settings not saved: " + saved.error().message);
  }
}

}  // namespace quorrel
