#pragma once
// Plays every sound effect, voice clip and music track by name, on named sources, at the stored
// volumes. One controller lives for the whole run; every static operation does nothing while none
// exists.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Singleton.h"

namespace engine {
class AudioSource;
}

namespace quorrel {

class SoundController : public engine::Cloneable<SoundController>, public engine::DeviceSingleton<SoundController> {
 public:
  // source none = the default effect (or music) source.
  static void PlaySound(const std::string& name, engine::AudioSource* source = nullptr);
  static void PlaySoundWithSource(const std::string& clipName, const std::string& sourceName);
  static void PlayMusic(const std::string& name, engine::AudioSource* source = nullptr);
  static void ButtonClick();
};

}  // namespace quorrel
