/*
 * Puts the engine's audio components and AudioSettings into the template registry, behind a once
 * flag that also covers calls from several threads.
 */
#include "shell/sound/SoundComponents.h"

#include <mutex>

#include "engine/audio/AudioComponents.h"
#include "engine/ui/TemplateComponents.h"
#include "shell/sound/AudioSettings.h"

namespace quorrel {

void RegisterSoundComponents() {
  static std::once_flag once;
  std::call_once(once, [] {
    engine::RegisterAudioComponents();
    engine::TemplateComponents::Register<AudioSettings>("AudioSettings");
  });
}

}  // namespace quorrel
