#include "engine/audio/AudioClip.h"

#include <SDL_mixer.h>

#include "engine/audio/AudioOutput.h"

namespace engine {

AudioClip::AudioClip(std::string path, Mix_Chunk* chunk, std::shared_ptr<AudioOutput> output)
    : path_(std::move(path)), chunk_(chunk), output_(std::move(output)) {}

AudioClip::~AudioClip() {
  auto lock = AudioOutput::Lock();
  Mix_FreeChunk(chunk_);  // also halts any channel still playing it
}

double AudioClip::LengthSeconds() const {
  // Chunks hold 16-bit stereo frames at the output's rate.
  constexpr double kBytesPerFrame = 4;
  return static_cast<double>(chunk_->alen) / kBytesPerFrame / output_->Frequency();
}

}  // namespace engine
