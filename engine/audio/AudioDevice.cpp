/*
 * Gives a device its clips, its hold on the shared output and its record of plays. LoadClip
 * answers from the cache or has Decode find the file, open the output if needed and decode under
 * the mixer lock; success and failure are both cached.
 */
#include "engine/audio/AudioDevice.h"

#include <SDL_mixer.h>

#include "engine/audio/AudioOutput.h"
#include "engine/core/Device.h"

namespace engine {

namespace {
constexpr std::size_t kKeptPlays = 1024;
}

AudioDevice& AudioDevice::Current() { return Device::Current().Static<AudioDevice>(); }

const std::shared_ptr<AudioOutput>& AudioDevice::Output() {
  if (!outputOpened_) {
    // Set before the attempt, so a failed opening is neither retried nor logged again.
    outputOpened_ = true;
    output_ = AudioOutput::Acquire(DeviceLog());
  }
  return output_;
}

Result<AudioClipPtr> AudioDevice::LoadClip(std::string_view path) {
  if (auto cached = clips_.find(path); cached != clips_.end()) return cached->second;
  auto loaded = Decode(path);
  if (!loaded) DeviceLog().Error("audio: " + loaded.error().message);
  clips_.emplace(std::string(path), loaded);
  return loaded;
}

Result<AudioClipPtr> AudioDevice::Decode(std::string_view path) {
  const auto& resources = Device::Current().GetResources();
  auto file = resources.Locate(path, ".ogg");
  if (!file) file = resources.Locate(path, ".wav");
  if (!file) return Error{"no clip \"" + std::string(path) + "\" (neither .ogg nor .wav)"};
  // Has to come before Lock(): opening the output takes the same mutex, which is not recursive.
  const auto& output = Output();
  if (!output) return Error{"clip \"" + std::string(path) + "\" not loaded: no sound output"};
  auto lock = AudioOutput::Lock();
  Mix_Chunk* chunk = Mix_LoadWAV(file.value().c_str());
  if (!chunk) {
    return Error{"clip \"" + std::string(path) + "\" cannot be decoded (" + file.value().string() +
                 "): " + Mix_GetError()};
  }
  return AudioClipPtr(std::make_shared<AudioClip>(std::string(path), chunk, output));
}

void AudioDevice::RecordPlay(PlayedSound played) {
  // At 1024 entries the oldest 512 are dropped in one go, so the log holds 513 after this push.
  if (played_.size() >= kKeptPlays) played_.erase(played_.begin(), played_.begin() + kKeptPlays / 2);
  played_.push_back(std::move(played));
}

}  // namespace engine
