/*
 * Finds a clip by name, plays it on an audio source, and keeps that source at the right level
 * afterwards. The volumes sit in one record per device. A play call reads the record at once,
 * while the setters change only the record and the settings store. Update then notices the
 * difference and re-levels the remembered sources. Awake has to register the instance before it
 * restores the volumes, because SetIsVolume returns early without one.
 */
#include "shell/sound/SoundController.h"

#include <algorithm>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "shell/sound/Volume.h"

namespace quorrel {

namespace {
constexpr const char* kSoundSourceName = "SoundSource";
constexpr const char* kMusicSourceName = "MusicSource";
// PlaySoundWithSource finds these children by name, so a renamed entry turns its calls into a
// logged warning. ButtonClick needs "Button" both here and as a catalogue name.
constexpr const char* kNamedSources[] = {"Button", "Voice", "Popup", "BubblePop", "Coins", "Sound2"};

// The entry's level for a source holding clip; a clip the catalogue does not know plays at full level.
float EntryVolume(const std::vector<SoundLink>& catalogue, const engine::AudioClipPtr& clip) {
  if (!clip) return 1;
  // Matched by clip path, since a source holds its clip but not the entry name it was played
  // under.
  const auto link = std::find_if(catalogue.begin(), catalogue.end(), [&](const SoundLink& l) { return l.sound == clip->Path(); });
  return link == catalogue.end() ? 1 : link->volume;
}
}  // namespace

// The record belongs to the device, not to the controller, so the getters still answer when no
// controller exists.
SoundController::Volumes& SoundController::CurrentVolumes() { return engine::CurrentDevice().Static<Volumes>(); }

SoundController& SoundController::Create() {
  auto& world = engine::DeviceWorld();
  auto& object = world.Create("SoundController");
  // Kept inactive until the children exist, because Awake looks up the two default sources by
  // name.
  object.SetActive(false);
  world.Create(kSoundSourceName, &object).AddComponent<engine::AudioSource>();
  world.Create(kMusicSourceName, &object).AddComponent<engine::AudioSource>().loop = true;
  for (const char* name : kNamedSources) world.Create(name, &object).AddComponent<engine::AudioSource>();
  auto& controller = object.AddComponent<SoundController>();
  object.SetActive(true);
  return controller;
}

void SoundController::Awake() {
  soundSource = ChildSource(kSoundSourceName);
  musicSource = ChildSource(kMusicSourceName);
  soundList.clear();
  musicList.clear();
  // One filled list is enough to skip the load. If loading fails both stay empty, and every name
  // is then unknown.
  if (sounds.empty() && musics.empty()) {
    if (auto catalogue = LoadSoundCatalogue()) {
      sounds = std::move(catalogue.value().sounds);
      musics = std::move(catalogue.value().musics);
    }
  }
  RegisterInstance(this);
  // A missing flag counts as on; a stored value other than 1 counts as off.
  SetIsVolume(engine::CurrentDevice().Settings().GetInt(kIsVolumeKey, 1) == 1);
  // Nothing has played yet, so the restored volumes count as applied and the first Update has no
  // work.
  appliedSoundVolume_ = SoundVolume();
  appliedMusicVolume_ = MusicVolume();
  engine::DeviceWorld().KeepAcrossScenes(gameObject());
}

// Exact comparison works because the applied value is a plain copy. ClampVolume keeps NaN out of
// the record; NaN differs from itself and would re-level the sources on every frame.
void SoundController::Update() {
  const Volumes& volumes = CurrentVolumes();
  if (volumes.music != appliedMusicVolume_) {
    appliedMusicVolume_ = volumes.music;
    ApplyVolume(musicList, musics, volumes.music);
  }
  if (volumes.sound != appliedSoundVolume_) {
    appliedSoundVolume_ = volumes.sound;
    ApplyVolume(soundList, sounds, volumes.sound);
  }
}

engine::AudioSource* SoundController::ChildSource(const std::string& name) const {
  engine::GameObject* child = gameObject().Find(name);
  return child ? child->GetComponent<engine::AudioSource>() : nullptr;
}

void SoundController::PlaySound(const std::string& name, engine::AudioSource* source) {
  SoundController* self = Instance();
  if (!self) return;
  Play(self->sounds, SoundVolume(), self->soundList, name, source ? source : self->soundSource.get());
}

void SoundController::PlaySoundWithSource(const std::string& clipName, const std::string& sourceName) {
  SoundController* self = Instance();
  if (!self) return;
  engine::AudioSource* source = self->ChildSource(sourceName);
  if (!source) {
    engine::DeviceLog().Warning("sound: no source named \"" + sourceName + "\" for \"" + clipName + "\"");
    return;
  }
  Play(self->sounds, SoundVolume(), self->soundList, clipName, source);
}

void SoundController::PlayMusic(const std::string& name, engine::AudioSource* source) {
  SoundController* self = Instance();
  if (!self) return;
  Play(self->musics, MusicVolume(), self->musicList, name, source ? source : self->musicSource.get());
}

void SoundController::ButtonClick() { PlaySoundWithSource("Button", "Button"); }

// The first entry with the name wins. The clip is loaded before the source is touched, so a failed
// load leaves the source with what it had. The level is set before Play so that the sound starts
// at it: volume 0.5 and entry level 0.8 give 0.4.
void SoundController::Play(const std::vector<SoundLink>& catalogue, float volume,
                           std::vector<engine::Ref<engine::AudioSource>>& played, const std::string& name,
                           engine::AudioSource* source) {
  const auto link = std::find_if(catalogue.begin(), catalogue.end(), [&](const SoundLink& l) { return l.name == name; });
  if (link == catalogue.end() || !source) return;
  auto clip = engine::AudioDevice::Current().LoadClip(link->sound);
  if (!clip) return;  // the loader has logged it
  source->clip = std::move(clip.value());
  source->SetVolume(volume * link->volume);
  source->Play();
  Remember(played, *source);
}

void SoundController::Remember(std::vector<engine::Ref<engine::AudioSource>>& played, engine::AudioSource& source) {
  // The whole list is searched before a free slot is taken; otherwise a source listed behind an
  // empty slot would be entered twice.
  if (std::any_of(played.begin(), played.end(), [&](const auto& known) { return known.get() == &source; })) return;
  // Slots of destroyed sources are reused, so short-lived sources do not make the list grow with
  // each play.
  const auto freeSlot = std::find_if(played.begin(), played.end(), [](const auto& known) { return !known; });
  if (freeSlot != played.end()) {
    *freeSlot = &source;
  } else {
    played.emplace_back(&source);
  }
}

void SoundController::ApplyVolume(const std::vector<engine::Ref<engine::AudioSource>>& played,
                                  const std::vector<SoundLink>& catalogue, float volume) {
  for (const auto& known : played) {
    // Uses the clip the source holds now, which may differ from the one it was remembered with.
    if (engine::AudioSource* source = known.get()) source->SetVolume(volume * EntryVolume(catalogue, source->clip));
  }
}

float SoundController::SoundVolume() { return CurrentVolumes().sound; }
float SoundController::MusicVolume() { return CurrentVolumes().music; }
bool SoundController::IsVolume() { return CurrentVolumes().on; }

void SoundController::SetSoundVolume(float volume) {
  Volumes& volumes = CurrentVolumes();
  if (!Instance() || !volumes.on) return;
  // NaN keeps the current volume here, whereas a NaN read from the store becomes 1.
  volumes.sound = ClampVolume(volume, volumes.sound);
  engine::CurrentDevice().Settings().SetFloat(kSoundVolumeKey, volumes.sound);
}

void SoundController::SetMusicVolume(float volume) {
  Volumes& volumes = CurrentVolumes();
  if (!Instance() || !volumes.on) return;
  volumes.music = ClampVolume(volume, volumes.music);
  engine::CurrentDevice().Settings().SetFloat(kMusicVolumeKey, volumes.music);
}

void SoundController::SetIsVolume(bool on) {
  if (!Instance()) return;
  Volumes& volumes = CurrentVolumes();
  auto& settings = engine::CurrentDevice().Settings();
  volumes.on = on;
  // Off zeroes only the record. The stored volumes stay as they are, which is how switching on
  // again brings them back.
  volumes.sound = on ? ClampVolume(settings.GetFloat(kSoundVolumeKey, 1)) : 0;
  volumes.music = on ? ClampVolume(settings.GetFloat(kMusicVolumeKey, 1)) : 0;
  settings.SetInt(kIsVolumeKey, on ? 1 : 0);
  // A failed save is only logged; the new volumes are in force all the same.
  if (auto saved = settings.Save(); !saved) engine::DeviceLog().Error("sound: settings not saved: " + saved.error().message);
}

}  // namespace quorrel
