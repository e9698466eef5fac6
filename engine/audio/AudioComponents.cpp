/*
 * Registers AudioSource as a template component, once per process even when several threads call
 * in; the volume passes through SetVolume, which clamps it.
 */
#include "engine/audio/AudioComponents.h"

#include <mutex>

#include "engine/audio/AudioSource.h"
#include "engine/ui/TemplateComponents.h"

namespace engine {

void RegisterAudioComponents() {
  static std::once_flag once;
  std::call_once(once, [] {
    TemplateComponents::Register<AudioSource>("AudioSource", [](AudioSource& source, TemplateFields& fields) {
      float volume = source.Volume();
      fields.Read("loop", source.loop).Read("volume", volume);
      source.SetVolume(volume);
    });
  });
}

}  // namespace engine
