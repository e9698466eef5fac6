#include "shell/sound/SoundController.h"

namespace quorrel {

// Playback arrives with the audio layer; until then every call is silent, as with no controller.
void SoundController::PlaySound(const std::string&, engine::AudioSource*) {}
void SoundController::PlaySoundWithSource(const std::string&, const std::string&) {}
void SoundController::PlayMusic(const std::string&, engine::AudioSource*) {}
void SoundController::ButtonClick() { PlaySoundWithSource("Button", "Button"); }

}  // namespace quorrel
