#pragma once
// Plays every sound effect, voice clip and music track by name, on named sources, at the stored
// volumes. One controller lives for the whole run; every static operation does nothing while none
// exists.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Singleton.h"
#include "shell/sound/SoundCatalogue.h"

namespace engine {
class AudioSource;
}

namespace quorrel {

class SoundController : public engine::Cloneable<SoundController>, public engine::DeviceSingleton<SoundController> {
 public:
  static constexpr const char* kSoundVolumeKey = "Brixom.SoundVolume";
  static constexpr const char* kMusicVolumeKey = "Brixom.MusicVolume";
  static constexpr const char* kIsVolumeKey = "Brixom.IsVolume";

  // Catalogues; read from Data/SoundCatalogue.json on creation unless already filled.
  std::vector<SoundLink> sounds;
  std::vector<SoundLink> musics;
  // The default players, the children "SoundSource" and "MusicSource" (the latter loops).
  engine::Ref<engine::AudioSource> soundSource;
  engine::Ref<engine::AudioSource> musicSource;
  // Every source that has played an effect or music, for later volume changes.
  std::vector<engine::Ref<engine::AudioSource>> soundList;
  std::vector<engine::Ref<engine::AudioSource>> musicList;

  // Builds the controller with its default sources and the named child sources "Button", "Voice",
  // "Popup", "BubblePop", "Coins" and "Sound2", kept across scene loads.
  static SoundController& Create();

  // source none = the default effect (or music) source. A name not in the catalogue plays nothing.
  static void PlaySound(const std::string& name, engine::AudioSource* source = nullptr);
  static void PlaySoundWithSource(const std::string& clipName, const std::string& sourceName);
  static void PlayMusic(const std::string& name, engine::AudioSource* source = nullptr);
  static void ButtonClick();

  // Volumes 0 to 1. While the master switch is off both read 0 and setting them does nothing;
  // otherwise a set value is stored under its settings key. Playing sources follow on the next frame.
  static float SoundVolume();
  static void SetSoundVolume(float volume);
  static float MusicVolume();
  static void SetMusicVolume(float volume);
  // The master switch: on reloads both volumes from the settings store, off makes both 0; either
  // way the flag is written and the store saved.
  static bool IsVolume();
  static void SetIsVolume(bool on);

 protected:
  void Awake() override;
  void Update() override;
  void AddWakeUp(engine::WakeUp&) const override {}  // volumes only sound
  void OnDestroy() override { ClearInstance(this); }

 private:
  struct Volumes {
    float sound = 1;
    float music = 1;
    bool on = true;
  };
  static Volumes& CurrentVolumes();

  engine::AudioSource* ChildSource(const std::string& name) const;
  static void Play(const std::vector<SoundLink>& catalogue, float volume, std::vector<engine::Ref<engine::AudioSource>>& played,
                   const std::string& name, engine::AudioSource* source);
  static void Remember(std::vector<engine::Ref<engine::AudioSource>>& played, engine::AudioSource& source);
  static void ApplyVolume(const std::vector<engine::Ref<engine::AudioSource>>& played, const std::vector<SoundLink>& catalogue,
                          float volume);

  float appliedSoundVolume_ = 1;
  float appliedMusicVolume_ = 1;
};

}  // namespace quorrel
