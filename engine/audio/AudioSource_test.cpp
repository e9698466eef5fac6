/*
 * Runs audio sources against a real SDL mixer, with small sound files generated for each test. The
 * fixture writes the files, creates devices that share them and destroys those devices before it
 * deletes the folder. Tests make a device current with a DeviceScope before they create sources or
 * ask for AudioDevice::Current(). What was played is checked through the mixer's channel state,
 * the device's play record and its log, and once through the samples SDL writes to disk.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <thread>
#include <unistd.h>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Device.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Writes the low byte first, as WAV requires: 22050 is 0x5622 and goes out as 22 56.
void WriteLe(std::ofstream& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A mono 16-bit PCM WAV file with a sine tone.
void WriteTone(const fs::path& file, double seconds, double amplitude) {
  // Half the output's rate of 44100, so a tone has to be converted on loading for its length to
  // come out right.
  constexpr std::uint32_t kRate = 22050;
  const auto frames = static_cast<std::uint32_t>(seconds * kRate);
  std::ofstream out(file, std::ios::binary);
  out.write("RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: a 44-byte header less 8 is 36, plus 2 bytes
  // per frame. Half a second is 11025 frames, so 22086.
  WriteLe(out, 36 + frames * 2, 4);
  out.write("WAVEfmt ", 8);
  // Length of the format block that follows, up to the "data" tag.
  WriteLe(out, 16, 4);
  WriteLe(out, 1, 2);  // PCM
  WriteLe(out, 1, 2);  // mono
  WriteLe(out, kRate, 4);
  // Bytes per second, then bytes per frame and bits per sample; all three must agree with 16-bit
  // mono.
  WriteLe(out, kRate * 2, 4);
  WriteLe(out, 2, 2);
  WriteLe(out, 16, 2);
  out.write("data", 4);
  WriteLe(out, frames * 2, 4);
  for (std::uint32_t i = 0; i < frames; ++i) {
    const double sample = amplitude * 32767 * std::sin(2 * 3.14159265358979 * 440 * i / kRate);
    // Going through int16_t keeps the sign in two's complement: -1 is written as FF FF.
    WriteLe(out, static_cast<std::uint32_t>(static_cast<std::int16_t>(sample)) & 0xFFFF, 2);
  }
}

// Sets an environment variable for the length of a scope, then restores the old value, or unsets
// it if there was none. The change is seen by the whole process. Only the pointer to the name is
// kept, so the name must outlive the object; the tests pass literals.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    // Copied into a string at once, since setenv may invalidate the text getenv points to.
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// A device whose assets are a tone, a long looping tone and a damaged clip.
class AudioFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep test runs in parallel out of each other's folders; a
    // leftover folder with the same name is cleared first.
    root_ = fs::temp_directory_path() / ("quorrel-audio-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "assets/Audio");
    WriteTone(root_ / "assets/Audio/Tone.wav", 0.5, 0.8);
    WriteTone(root_ / "assets/Audio/Long.wav", 3.0, 0.8);
    std::ofstream(root_ / "assets/Audio/Broken.ogg") << "OggS but not really a stream";
  }
  void TearDown() override {
    // The devices go first because their data folders lie inside root_.
    devices_.clear();
    fs::remove_all(root_);
  }

  Device& NewDevice(const std::string& name) {
    DeviceOptions options;
    options.name = name;
    options.dataDir = root_ / name;
    options.assetDir = root_ / "assets";
    options.echoLog = false;
    devices_.push_back(std::make_unique<Device>(options));
    return *devices_.back();
  }

  // A source object on the current device, playing clipPath when given.
  AudioSource& NewSource(const std::string& name, const std::string& clipPath = "", bool loop = false) {
    auto& source = DeviceWorld().Create(name).AddComponent<AudioSource>();
    source.loop = loop;
    if (!clipPath.empty()) source.clip = AudioDevice::Current().LoadClip(clipPath).value();
    return source;
  }

  fs::path root_;
  std::vector<std::unique_ptr<Device>> devices_;
};

TEST_F(AudioFixture, SourcePlaysOneClipAtATimeAndLogsEachPlay) {
  Device& device = NewDevice("phone");
  DeviceScope scope(device);
  auto& music = NewSource("Music", "Audio/Long", true);
  auto& effect = NewSource("Effect", "Audio/Tone");
  music.SetVolume(0.5f);
  music.Play();
  effect.Play();
  EXPECT_TRUE(music.IsPlaying());
  EXPECT_TRUE(effect.IsPlaying()) << "a second source must not cut the first one off";
  EXPECT_NEAR(music.ChannelVolume(), 0.5f, 0.01f);

  music.Play();  // restarts on the same channel
  EXPECT_TRUE(music.IsPlaying());
  music.Stop();
  EXPECT_FALSE(music.IsPlaying());
  EXPECT_TRUE(effect.IsPlaying());

  const auto& played = AudioDevice::Current().Played();
  // Two plays of the music and one of the effect; stopping adds no entry.
  ASSERT_EQ(played.size(), 3u);
  EXPECT_EQ(played[0].source, "Music");
  EXPECT_EQ(played[0].clip, "Audio/Long");
  EXPECT_FLOAT_EQ(played[0].volume, 0.5f);
  EXPECT_TRUE(played[0].loop);
  EXPECT_EQ(played[1].clip, "Audio/Tone");
}

TEST_F(AudioFixture, VolumeIsClampedAndReachesThePlayingChannel) {
  Device& device = NewDevice("phone");
  DeviceScope scope(device);
  auto& source = NewSource("Source", "Audio/Long", true);
  source.Play();
  // Values above 1 become 1, while negative values and NaN become 0.
  for (auto [set, expected] : {std::pair{0.25f, 0.25f}, {3.0f, 1.0f}, {-1.0f, 0.0f}, {std::nanf(""), 0.0f}}) {
    source.SetVolume(set);
    EXPECT_FLOAT_EQ(source.Volume(), expected) << set;
    // The mixer has 128 volume steps, so rounding shifts a level by at most 1/256, well within
    // 0.01.
    EXPECT_NEAR(source.ChannelVolume(), expected, 0.01f) << set;
  }
}

TEST_F(AudioFixture, SourceWithoutClipOrInactiveStaysSilent) {
  Device& device = NewDevice("phone");
  DeviceScope scope(device);
  auto& empty = NewSource("Empty");
  empty.Play();
  auto& hidden = NewSource("Hidden", "Audio/Long", true);
  hidden.gameObject().SetActive(false);
  hidden.Play();
  EXPECT_FALSE(empty.IsPlaying());
  EXPECT_FALSE(hidden.IsPlaying());
  // Play returns before recording when it has no clip or its object is inactive.
  EXPECT_TRUE(AudioDevice::Current().Played().empty());

  hidden.gameObject().SetActive(true);
  // Reactivating the object does not resume the clip, so it has to be played again.
  hidden.Play();
  EXPECT_TRUE(hidden.IsPlaying());
  hidden.gameObject().SetActive(false);
  EXPECT_FALSE(hidden.IsPlaying()) << "deactivating a source stops it";
}

TEST_F(AudioFixture, ClipsAreCachedAndBadClipsNameTheirPathOnce) {
  Device& device = NewDevice("phone");
  DeviceScope scope(device);
  auto& audio = AudioDevice::Current();
  auto first = audio.LoadClip("Audio/Tone");
  ASSERT_TRUE(first) << first.error().message;
  // Compares the pointers: the second load must return the very same clip, not an equal one.
  EXPECT_EQ(first.value(), audio.LoadClip("Audio/Tone").value());
  EXPECT_NEAR(first.value()->LengthSeconds(), 0.5, 0.01);

  for (const std::string path : {"Audio/Missing", "Audio/Broken", "../outside"}) {
    auto bad = audio.LoadClip(path);
    ASSERT_FALSE(bad) << path;
    EXPECT_NE(bad.error().message.find(path), std::string::npos) << bad.error().message;
    (void)audio.LoadClip(path);
    int lines = 0;
    // The path is matched with its quotes. LoadClip has run twice by now, and the single line
    // shows that the cached failure is not logged again.
    for (const auto& line : device.GetLog().Lines()) lines += line.find("\"" + path + "\"") != std::string::npos;
    EXPECT_EQ(lines, 1) << path;
  }
}

TEST_F(AudioFixture, DevicesKeepTheirOwnChannelsAndOutlastEachOther) {
  Device& first = NewDevice("first");
  Device& second = NewDevice("second");
  AudioSource* firstSource;
  AudioSource* secondSource;
  {
    DeviceScope scope(first);
    // Both devices use the same object name and clip, so only their separate channels tell the two
    // sources apart.
    firstSource = &NewSource("Music", "Audio/Long", true);
    firstSource->Play();
  }
  {
    DeviceScope scope(second);
    secondSource = &NewSource("Music", "Audio/Long", true);
    secondSource->Play();
  }
  EXPECT_TRUE(firstSource->IsPlaying());
  EXPECT_TRUE(secondSource->IsPlaying());
  // The second device still holds the shared output, so the mixer stays open and only the first
  // device's channel is released. firstSource must not be used from here on.
  devices_.erase(devices_.begin());  // the first phone goes away
  EXPECT_TRUE(secondSource->IsPlaying());
}

TEST_F(AudioFixture, DevicesOnTheirOwnThreadsPlayConcurrently) {
  auto run = [this](Device& device) {
    // The scope is opened inside the thread's own function, so that each thread works with its own
    // device.
    DeviceScope scope(device);
    auto& source = NewSource("Source", "Audio/Tone");
    for (int i = 0; i < 200; ++i) {
      source.SetVolume(static_cast<float>(i % 10) / 10);
      source.Play();
      if (i % 3 == 0) source.Stop();
    }
  };
  // Both devices are created before the threads start, because NewDevice appends to devices_
  // without a lock.
  Device& first = NewDevice("first");
  Device& second = NewDevice("second");
  std::thread a(run, std::ref(first));
  std::thread b(run, std::ref(second));
  a.join();
  b.join();
  for (Device* device : {&first, &second}) {
    DeviceScope scope(*device);
    // Each pass records one play whether or not it is stopped, and 200 stays below the 1024 at
    // which old entries are dropped.
    EXPECT_EQ(AudioDevice::Current().Played().size(), 200u);
  }
}

TEST_F(AudioFixture, FallsBackToTheSilentDriverWhenNoDeviceOpens) {
  // The unknown name makes the first opening fail. The retry succeeds because a hint set with
  // override priority outranks the environment variable. It has to be set before the first Play,
  // which opens the output.
  ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
  Device& device = NewDevice("phone");
  DeviceScope scope(device);
  auto& source = NewSource("Source", "Audio/Long", true);
  source.Play();
  ASSERT_TRUE(AudioDevice::Current().Output());
  EXPECT_EQ(AudioDevice::Current().Output()->DriverName(), "dummy");
  EXPECT_TRUE(source.IsPlaying());
  int lines = 0;
  for (const auto& line : device.GetLog().Lines()) lines += line.find("audio:") != std::string::npos;
  // Falling back logs a single line, and playing on the dummy driver adds none.
  EXPECT_EQ(lines, 1);
  EXPECT_TRUE(device.GetLog().Contains("playing silently"));
}

TEST_F(AudioFixture, DiskDriverReceivesTheMixedSamples) {
  const fs::path mix = root_ / "mix.raw";
  ScopedEnv driver("SDL_AUDIODRIVER", "disk");
  ScopedEnv file("SDL_DISKAUDIOFILE", mix.string());
  {
    // The inner block ends the DeviceScope before devices_.clear() destroys the device it refers
    // to.
    Device& device = NewDevice("phone");
    DeviceScope scope(device);
    auto& source = NewSource("Source", "Audio/Tone");
    source.Play();
    ASSERT_EQ(AudioDevice::Current().Output()->DriverName(), "disk");
    // The disk driver mixes in real time.
    for (int i = 0; i < 100 && source.IsPlaying(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The wait above is capped at 100 times 20 ms, so 2 s for a tone of 0.5 s.
    EXPECT_FALSE(source.IsPlaying());
  }
  devices_.clear();  // closes the output and the file

  std::ifstream in(mix, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GE(bytes.size(), 44100u);  // at least a quarter second of 16-bit stereo
  int loudest = 0;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    // Joins two bytes into a sample, low byte first; the cast to int16_t brings the sign back.
    const auto sample = static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[i])) |
                                                  static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[i + 1]) << 8));
    loudest = std::max(loudest, std::abs(static_cast<int>(sample)));
  }
  // The tone peaks near 0.8 * 32767, about 26200, so 10000 leaves room for losses in conversion
  // yet rules out silence.
  EXPECT_GT(loudest, 10000) << "the 0.8 tone should reach the mix";
}

}  // namespace
}  // namespace engine
