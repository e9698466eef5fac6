#pragma once
// Plays one clip at a time on its object. Each source plays on a mixer channel of its own (music
// too: a track is just a long clip on a looping source), so sources never cut each other off.
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioOutput.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource : public Cloneable<AudioSource> {
 public:
  AudioClipPtr clip;
  bool loop = false;

  AudioSource() = default;
  AudioSource(const AudioSource& other) : Cloneable(other), clip(other.clip), loop(other.loop), volume_(other.volume_) {}

  float Volume() const { return volume_; }
  // 0 to 1 (other values are clamped); a playing clip changes level at once.
  void SetVolume(float volume);

  // Starts the clip from its beginning, cutting off whatever this source was playing. Does nothing
  // without a clip or while the source is inactive or disabled.
  void Play();
  void Stop();
  bool IsPlaying() const;

  // The level the mixer channel has, 0 to 1 (0 before the source has played).
  float ChannelVolume() const;

 protected:
  void OnDisable() override { Stop(); }

 private:
  float volume_ = 1;
  std::unique_ptr<AudioOutput::ChannelLease> channel_;
};

}  // namespace engine
