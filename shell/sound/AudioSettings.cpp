/*
 * Ties two sliders to the volumes of SoundController. Awake finds them and adds listeners, Start
 * shows the current volumes, and each later move goes through OnSliderChanged, which marks a
 * change for Update or OnDisable to save.
 */
#include "shell/sound/AudioSettings.h"

#include <string>

#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/ui/PointerInput.h"
#include "shell/sound/SoundController.h"

namespace quorrel {

engine::Slider* AudioSettings::Connect(std::string_view name) {
  engine::GameObject* control = gameObject().FindDeep(name);
  engine::Slider* slider = control ? control->GetComponent<engine::Slider>() : nullptr;
  if (!slider) {
    engine::DeviceLog().Warning("sound: the audio settings panel has no slider \"" + std::string(name) + "\"");
    return nullptr;
  }
  // The listener holds a weak reference in case the slider outlives the panel. It also keeps
  // `name` as a view, so callers must pass text that lives on, as the two constants do.
  slider->AddValueChangedListener([self = engine::Ref<AudioSettings>(this), name](float value) {
    if (self) self->OnSliderChanged(name, value);
  });
  return slider;
}

void AudioSettings::Awake() {
  musicSlider = Connect(kMusicSliderName);
  sfxSlider = Connect(kSfxSliderName);
}

void AudioSettings::Start() {
  // Set without notifying, or filling in the sliders would count as a change and cause a save.
  if (musicSlider) musicSlider->SetValueWithoutNotify(SoundController::MusicVolume());
  if (sfxSlider) sfxSlider->SetValueWithoutNotify(SoundController::SoundVolume());
}

void AudioSettings::OnSliderChanged(std::string_view controlName, float value) {
  const bool music = controlName == kMusicSliderName;
  if (!music && controlName != kSfxSliderName) return;
  music ? SoundController::SetMusicVolume(value) : SoundController::SetSoundVolume(value);
  const float inForce = music ? SoundController::MusicVolume() : SoundController::SoundVolume();
  engine::Slider* slider = (music ? musicSlider : sfxSlider).get();
  if (slider && slider->Value() != inForce) slider->SetValueWithoutNotify(inForce);
  changed_ = true;
}

void AudioSettings::Update() {
  if (changed_ && !engine::PointerInput::Of(engine::CurrentDevice()).IsPressed()) SaveIfChanged();
}

void AudioSettings::SaveIfChanged() {
  if (!changed_) return;
  // Cleared first, so a failing save is logged once rather than on every frame.
  changed_ = false;
  if (auto saved = engine::CurrentDevice().Settings().Save(); !saved) {
    engine::DeviceLog().Error("sound: settings not saved: " + saved.error().message);
  }
}

}  // namespace quorrel
