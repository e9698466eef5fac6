#pragma once
// The process's one sound output: SDL audio opened through SDL2_mixer, shared by every device in
// the process. It opens when the first holder asks for it and closes when the last one lets go.
// Each device's sources take mixer channels of their own from it, so devices never share a channel.
// Every mixer call of the engine goes through Lock(), so devices on different threads stay safe.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class Log;

class AudioOutput : public std::enable_shared_from_this<AudioOutput> {
 public:
  // The open output, opening it if needed. When no sound device exists it falls back to SDL's
  // dummy driver and plays silently, with one log line. Null only when even that fails (logged).
  static std::shared_ptr<AudioOutput> Acquire(Log& log);

  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;
  ~AudioOutput();

  // The SDL driver in use ("dummy", "disk", "pulseaudio", ...).
  const std::string& DriverName() const { return driver_; }
  int Frequency() const { return frequency_; }

  // A mixer channel for one source, free again when the lease goes.
  class ChannelLease {
   public:
    ChannelLease(std::shared_ptr<AudioOutput> output, int channel) : output_(std::move(output)), channel_(channel) {}
    ChannelLease(const ChannelLease&) = delete;
    ChannelLease& operator=(const ChannelLease&) = delete;
    ~ChannelLease();
    int Channel() const { return channel_; }
    AudioOutput& Output() const { return *output_; }

   private:
    std::shared_ptr<AudioOutput> output_;
    int channel_;
  };
  std::unique_ptr<ChannelLease> AcquireChannel();

  static std::unique_lock<std::mutex> Lock();

 private:
  AudioOutput(std::string driver, int frequency) : driver_(std::move(driver)), frequency_(frequency) {}
  void ReleaseChannel(int channel);

  std::string driver_;
  int frequency_;
  std::vector<bool> channelInUse_;
};

}  // namespace engine
