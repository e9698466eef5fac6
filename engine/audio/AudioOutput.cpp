#include "engine/audio/AudioOutput.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2;
constexpr int kBufferFrames = 1024;
constexpr int kInitialMixerChannels = 16;

std::mutex& MixerMutex() {
  static std::mutex mutex;
  return mutex;
}

// SDL keeps per-thread data (its error text) that it frees only for threads it started itself; the
// engine's device threads are not, so each one hands its data back when it ends.
struct SdlThreadData {
  SdlThreadData() = default;
  SdlThreadData(const SdlThreadData&) = delete;
  SdlThreadData& operator=(const SdlThreadData&) = delete;
  ~SdlThreadData() { SDL_TLSCleanup(); }
};

std::weak_ptr<AudioOutput>& OpenOutput() {
  static std::weak_ptr<AudioOutput> output;
  return output;
}

// Opens SDL audio and the mixer on the driver SDL chooses; the reason when that fails.
std::string TryOpen() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return SDL_GetError();
  if (Mix_OpenAudioDevice(kFrequency, AUDIO_S16SYS, kOutputChannels, kBufferFrames, nullptr, 0) != 0) {
    std::string reason = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return reason.empty() ? "cannot open the audio device" : reason;
  }
  return {};
}

}  // namespace

std::unique_lock<std::mutex> AudioOutput::Lock() {
  thread_local SdlThreadData threadData;
  (void)threadData;
  return std::unique_lock<std::mutex>(MixerMutex());
}

std::shared_ptr<AudioOutput> AudioOutput::Acquire(Log& log) {
  auto lock = Lock();
  if (auto open = OpenOutput().lock()) return open;

  const std::string failure = TryOpen();
  if (!failure.empty()) {
    // Without a sound device (servers, CI) SDL's own choice fails: force the silent driver, then
    // let later opens try the real one again.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    const std::string dummyFailure = TryOpen();
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!dummyFailure.empty()) {
      log.Error("audio: no sound output (" + failure + "; dummy driver: " + dummyFailure + "); the game stays silent");
      return nullptr;
    }
    log.Info("audio: no sound device (" + failure + "); playing silently on the dummy driver");
  }
  Mix_Init(MIX_INIT_OGG);
  Mix_AllocateChannels(kInitialMixerChannels);
  const char* driver = SDL_GetCurrentAudioDriver();
  std::shared_ptr<AudioOutput> output(new AudioOutput(driver ? driver : "unknown", kFrequency));
  output->channelInUse_.assign(kInitialMixerChannels, false);
  OpenOutput() = output;
  return output;
}

AudioOutput::~AudioOutput() {
  auto lock = Lock();
  Mix_HaltChannel(-1);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::unique_ptr<AudioOutput::ChannelLease> AudioOutput::AcquireChannel() {
  auto lock = Lock();
  std::size_t channel = 0;
  while (channel < channelInUse_.size() && channelInUse_[channel]) ++channel;
  if (channel == channelInUse_.size()) {
    channelInUse_.resize(channelInUse_.size() * 2, false);
    Mix_AllocateChannels(static_cast<int>(channelInUse_.size()));
  }
  channelInUse_[channel] = true;
  return std::make_unique<ChannelLease>(shared_from_this(), static_cast<int>(channel));
}

void AudioOutput::ReleaseChannel(int channel) {
  Mix_HaltChannel(channel);
  Mix_Volume(channel, MIX_MAX_VOLUME);
  channelInUse_[static_cast<std::size_t>(channel)] = false;
}

AudioOutput::ChannelLease::~ChannelLease() {
  auto lock = Lock();
  output_->ReleaseChannel(channel_);
}

}  // namespace engine
