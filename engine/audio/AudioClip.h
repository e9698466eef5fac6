#pragma once
// A decoded sound, ready for the mixer. Clips are shared: the device's cache and every source that
// holds one keep it (and the output it was decoded for) alive.
#include <memory>
#include <string>

struct Mix_Chunk;

namespace engine {

class AudioOutput;

class AudioClip {
 public:
  AudioClip(std::string path, Mix_Chunk* chunk, std::shared_ptr<AudioOutput> output);
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;
  ~AudioClip();

  // The resource path it was loaded from ("Audio/Deal").
  const std::string& Path() const { return path_; }
  double LengthSeconds() const;
  Mix_Chunk* Chunk() const { return chunk_; }

 private:
  std::string path_;
  Mix_Chunk* chunk_;
  std::shared_ptr<AudioOutput> output_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
