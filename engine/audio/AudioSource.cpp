/*
 * Plays a clip on a mixer channel that the source leases at its first successful Play and then
 * keeps. Until then there is no channel, so the other methods return early and volume_ alone holds
 * the level.
 */
#include "engine/audio/AudioSource.h"

#include <SDL_mixer.h>

#include <cmath>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Device.h"
#include "engine/core/GameObject.h"

namespace engine {

namespace {
float Clamp01(float value) {
  if (!(value > 0)) return 0;  // NaN too
  return value > 1 ? 1 : value;
}
// MIX_MAX_VOLUME is 128, so 0.5 becomes 64.
int MixerLevel(float volume) { return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)); }
}  // namespace

void AudioSource::SetVolume(float volume) {
  volume_ = Clamp01(volume);
  if (!channel_) return;
  auto lock = AudioOutput::Lock();
  Mix_Volume(channel_->Channel(), MixerLevel(volume_));
}

void AudioSource::Play() {
  if (!clip || !IsActiveAndEnabled()) return;
  auto& audio = AudioDevice::Current();
  // Recorded before the output is checked, so plays are logged even in a process without sound.
  audio.RecordPlay({gameObject().Path(), clip->Path(), volume_, loop, Device::Current().GetClock().Frame()});
  if (!channel_) {
    const auto& output = audio.Output();
    if (!output) return;
    // Leased before the lock below is taken, because AcquireChannel locks the same mutex itself.
    channel_ = output->AcquireChannel();
  }
  auto lock = AudioOutput::Lock();
  const int channel = channel_->Channel();
  Mix_HaltChannel(channel);
  Mix_Volume(channel, MixerLevel(volume_));
  // A loop count of -1 repeats until halted; 0 plays the clip once.
  if (Mix_PlayChannel(channel, clip->Chunk(), loop ? -1 : 0) < 0) {
    DeviceLog().Error("audio: cannot play \"" + clip->Path() + "\" on " + gameObject().Path() + ": " + Mix_GetError());
  }
}

void AudioSource::Stop() {
  if (!channel_) return;
  auto lock = AudioOutput::Lock();
  Mix_HaltChannel(channel_->Channel());
}

bool AudioSource::IsPlaying() const {
  if (!channel_) return false;
  auto lock = AudioOutput::Lock();
  return Mix_Playing(channel_->Channel()) != 0;
}

float AudioSource::ChannelVolume() const {
  if (!channel_) return 0;
  auto lock = AudioOutput::Lock();
  // A volume of -1 only asks for the level and changes nothing.
  return static_cast<float>(Mix_Volume(channel_->Channel(), -1)) / MIX_MAX_VOLUME;
}

}  // namespace engine
