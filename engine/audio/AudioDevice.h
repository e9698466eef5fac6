#pragma once
// One device's sound: its hold on the process's output, its cache of clips by resource path and
// the log of what it played (read by tests and headless runs).
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Result.h"

namespace engine {

class AudioOutput;
class Device;

struct PlayedSound {
  std::string source;  // the source object's path
  std::string clip;    // the clip's resource path
  float volume = 0;
  bool loop = false;
  std::uint64_t frame = 0;
};

class AudioDevice {
 public:
  // The current device's sound.
  static AudioDevice& Current();

  // The process's output, opened on first use; null when the process has no sound at all.
  const std::shared_ptr<AudioOutput>& Output();

  // A clip by resource path ("Audio/Deal": Audio/Deal.ogg, else Audio/Deal.wav), decoded once and
  // cached. A missing or undecodable clip gives an error naming the path, logged the first time.
  Result<AudioClipPtr> LoadClip(std::string_view path);

  void RecordPlay(PlayedSound played);
  const std::vector<PlayedSound>& Played() const { return played_; }
  void ClearPlayed() { played_.clear(); }

 private:
  Result<AudioClipPtr> Decode(std::string_view path);

  bool outputOpened_ = false;
  std::shared_ptr<AudioOutput> output_;
  std::map<std::string, Result<AudioClipPtr>, std::less<>> clips_;
  std::vector<PlayedSound> played_;
};

}  // namespace engine
