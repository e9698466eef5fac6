/*
 * Runs the controller on a harness device and checks the list of played sounds, the levels of the
 * sources and the settings store. SetUp gives each test a new device and controller. Expected
 * levels are the volume times the entry's catalogue level. A changed volume reaches sources that
 * have already played only in the controller's Update, so such tests call Step before reading a
 * level. A restart of the app is played through by starting another device on the same directory.
 */
#include "shell/sound/SoundController.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <functional>
#include <stdexcept>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/testing/Harness.h"
#include "shell/sound/AudioSettings.h"

namespace quorrel {
namespace {

using engine::AudioSource;

class SoundControllerTest : public ::testing::Test {
 protected:
  void SetUp() override { StartDevice(); }
  // The scope refers to the harness's device, so it goes first. remove_all accepts a directory
  // that was never made, as in tests that do not use phoneDir_.
  void TearDown() override {
    scope_.reset();
    harness_.reset();
    std::filesystem::remove_all(phoneDir_);
  }

  // A device (on the given data directory, or a fresh one) with a controller.
  void StartDevice(const std::filesystem::path& dataDir = {}) {
    // Leaves the old device before the harness that owns it is replaced.
    scope_.reset();
    engine::Harness::Options options;
    options.dataDir = dataDir;
    // The new harness is built before the assignment destroys the old one, so on a restart both
    // exist for a moment.
    harness_ = std::make_unique<engine::Harness>(options);
    scope_ = std::make_unique<engine::DeviceScope>(harness_->device());
    // Only the controller pointer is renewed. The slider pointers still belong to the earlier
    // device until NewPanel is called again.
    controller_ = &SoundController::Create();
  }

  engine::SettingsStore& Settings() { return harness_->device().Settings(); }
  const std::vector<engine::PlayedSound>& Played() { return engine::AudioDevice::Current().Played(); }
  AudioSource& Source(const std::string& path) {
    engine::GameObject* child = controller_->gameObject().Find(path);
    AudioSource* source = child ? child->GetComponent<AudioSource>() : nullptr;
    // Throwing ends the test with the missing path named, where a null reference would crash the
    // whole run.
    if (!source) throw std::runtime_error("the controller has no source " + path);
    return *source;
  }
  // Made outside the controller's object, so it can be passed to PlaySound but not found by
  // PlaySoundWithSource.
  AudioSource& LooseSource(const std::string& name) {
    return engine::DeviceWorld().Create(name).AddComponent<AudioSource>();
  }
  // The settings panel with its two sliders.
  AudioSettings& NewPanel() {
    auto& world = engine::DeviceWorld();
    auto& root = world.Create("AudioSettings");
    // Inactive until both sliders exist, so that the panel can find them when it wakes.
    root.SetActive(false);
    auto& rows = world.Create("Rows", &root);
    musicSlider_ = &world.Create("MusicSlider", &rows).AddComponent<engine::Slider>();
    sfxSlider_ = &world.Create("SfxSlider", &rows).AddComponent<engine::Slider>();
    auto& panel = root.AddComponent<AudioSettings>();
    root.SetActive(true);
    return panel;
  }

  // Declared before scope_, so that even without TearDown the scope is destroyed first.
  std::unique_ptr<engine::Harness> harness_;
  std::unique_ptr<engine::DeviceScope> scope_;
  SoundController* controller_ = nullptr;
  engine::Slider* musicSlider_ = nullptr;
  engine::Slider* sfxSlider_ = nullptr;
  // A data directory that outlives one device, like a phone's between two runs of the app.
  std::filesystem::path phoneDir_ = std::filesystem::temp_directory_path() /
                                    ("quorrel-phone-" + std::to_string(::getpid()));
};

// With the effect volume at 0.5, Deal comes out at 0.5 * 0.8 = 0.4 and ButtonClick at 0.5 * 0.7 =
// 0.35. Music keeps its own volume of 1, so Retro plays at its entry level of 0.5.
TEST_F(SoundControllerTest, PlaysCatalogueEntriesOnTheirSources) {
  SoundController::SetSoundVolume(0.5f);
  SoundController::PlaySound("Deal");                             // entry level 0.8
  SoundController::PlaySoundWithSource("GameWin", "Sound2");      // 0.9
  SoundController::PlaySoundWithSource("YouWin_Female", "Voice");  // 1
  SoundController::ButtonClick();                                 // 0.7
  SoundController::PlayMusic("Retro");                            // 0.5, music volume 1

  struct Expected {
    const char* source;
    const char* clip;
    float volume;
  };
  const Expected expected[] = {{"SoundController/SoundSource", "Audio/Deal", 0.4f},
                               {"SoundController/Sound2", "Audio/GameWin", 0.45f},
                               {"SoundController/Voice", "Audio/YouWin_Female", 0.5f},
                               {"SoundController/Button", "Audio/Button", 0.35f},
                               {"SoundController/MusicSource", "Audio/Retro", 0.5f}};
  ASSERT_EQ(Played().size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(Played()[i].source, expected[i].source);
    EXPECT_EQ(Played()[i].clip, expected[i].clip);
    EXPECT_NEAR(Played()[i].volume, expected[i].volume, 1e-5) << expected[i].clip;
  }
  // The music was played last, and its source is the one Create sets to loop.
  EXPECT_TRUE(Played().back().loop);
  EXPECT_TRUE(Source("MusicSource").IsPlaying());
  // Four different sources played effects, and the music source is remembered in its own list.
  EXPECT_EQ(controller_->soundList.size(), 4u);
  EXPECT_EQ(controller_->musicList.size(), 1u);
}

TEST_F(SoundControllerTest, UnknownNamesPlayNothingAndReportNothing) {
  auto& own = LooseSource("Emoticons");
  // Counted after setup, so that only lines logged by the calls below would show up.
  const auto logged = harness_->device().GetLog().Lines().size();
  SoundController::PlaySound("NoSuchSound");
  SoundController::PlaySound("Emoticon_999", &own);
  SoundController::PlayMusic("NoSuchTrack");
  SoundController::PlaySound("Retro");  // a track is not an effect
  SoundController::PlayMusic("Deal");   // nor an effect a track
  // Play returns at the failed lookup, before it loads a clip or remembers the source. That is why
  // both lists stay empty too, even for the call that brought its own source.
  EXPECT_TRUE(Played().empty());
  EXPECT_EQ(harness_->device().GetLog().Lines().size(), logged);
  EXPECT_TRUE(controller_->soundList.empty());
  EXPECT_TRUE(controller_->musicList.empty());
}

TEST_F(SoundControllerTest, WithoutAControllerEveryStaticDoesNothing) {
  // Destroyed at once, so OnDestroy has cleared the instance before the calls below.
  engine::DeviceWorld().DestroyImmediate(&controller_->gameObject());
  ASSERT_EQ(SoundController::Instance(), nullptr);
  SoundController::PlaySound("Deal");
  SoundController::ButtonClick();
  SoundController::PlayMusic("Retro");
  SoundController::SetMusicVolume(0.2f);
  SoundController::SetIsVolume(false);
  EXPECT_TRUE(Played().empty());
  // Read from the device's record, which is still there. SetMusicVolume and SetIsVolume returned
  // before changing it.
  EXPECT_FLOAT_EQ(SoundController::MusicVolume(), 1);
  EXPECT_TRUE(SoundController::IsVolume());
  EXPECT_FALSE(Settings().HasKey(SoundController::kMusicVolumeKey));
}

TEST_F(SoundControllerTest, MasterSwitchOffSilencesAndLocksTheVolumes) {
  SoundController::SetSoundVolume(0.6f);
  SoundController::SetMusicVolume(0.3f);
  SoundController::PlayMusic("Retro");
  SoundController::SetIsVolume(false);
  EXPECT_EQ(SoundController::SoundVolume(), 0);
  EXPECT_EQ(SoundController::MusicVolume(), 0);
  // These calls must not reach the store either, or switching on again would bring back 0.9.
  SoundController::SetSoundVolume(0.9f);
  SoundController::SetMusicVolume(0.9f);
  EXPECT_EQ(SoundController::SoundVolume(), 0);
  EXPECT_EQ(SoundController::MusicVolume(), 0);
  // The record is already 0, but the playing source changes only in Update.
  harness_->Step();
  EXPECT_EQ(Source("MusicSource").Volume(), 0) << "playing music goes silent";
  SoundController::PlaySound("Deal");
  // The effect is still started while the switch is off, just at level 0.
  EXPECT_EQ(Played().back().volume, 0);

  SoundController::SetIsVolume(true);  // the stored volumes come back, not the refused ones
  EXPECT_FLOAT_EQ(SoundController::SoundVolume(), 0.6f);
  EXPECT_FLOAT_EQ(SoundController::MusicVolume(), 0.3f);
  harness_->Step();
  // Switching on changes the record from 0 to 0.3, so Update re-levels the source to 0.3 * 0.5 =
  // 0.15.
  EXPECT_FLOAT_EQ(Source("MusicSource").Volume(), 0.3f * 0.5f);
}

TEST_F(SoundControllerTest, SliderChangesReachPlayingSourcesOnTheNextFrame) {
  SoundController::SetSoundVolume(0.8f);
  auto& panel = NewPanel();
  harness_->Step();
  EXPECT_EQ(panel.musicSlider.get(), musicSlider_);
  EXPECT_FLOAT_EQ(musicSlider_->Value(), 1);
  EXPECT_FLOAT_EQ(sfxSlider_->Value(), 0.8f);

  auto& seat = LooseSource("Seat1Emoticon");
  auto& stranger = LooseSource("Stranger");
  SoundController::PlayMusic("Retro");
  SoundController::PlaySound("Emoticon_2", &seat);
  SoundController::PlaySound("Deal", &stranger);
  // The source stays in soundList, but its new clip matches no effect entry. EntryVolume then
  // gives 1, so the level becomes 0.5 * 1.
  stranger.clip = engine::AudioDevice::Current().LoadClip("Audio/Lounge").value();  // not an effect clip

  musicSlider_->SetValue(0.4f);
  sfxSlider_->SetValue(0.5f);
  // A name that belongs to neither slider. Had it been taken for one, a volume would read 0 below
  // instead of 0.4 or 0.5.
  panel.OnSliderChanged("SomethingElse", 0.0f);
  AudioSource& music = Source("MusicSource");
  // Still the level from the time of playing, music volume 1 * entry level 0.5.
  EXPECT_FLOAT_EQ(music.Volume(), 0.5f) << "not before the controller's next frame";
  harness_->Step();
  EXPECT_FLOAT_EQ(SoundController::MusicVolume(), 0.4f);
  EXPECT_FLOAT_EQ(music.Volume(), 0.4f * 0.5f);
  EXPECT_NEAR(music.ChannelVolume(), 0.2f, 0.01f);
  EXPECT_TRUE(music.IsPlaying());
  EXPECT_FLOAT_EQ(seat.Volume(), 0.5f * 0.8f);
  EXPECT_FLOAT_EQ(stranger.Volume(), 0.5f) << "a clip the catalogue does not know plays at the plain volume";

  SoundController::SetIsVolume(false);
  // SetMusicVolume refuses the value while the switch is off, and the slider has to drop back to 0
  // without a further frame.
  musicSlider_->SetValue(0.9f);
  EXPECT_EQ(SoundController::MusicVolume(), 0);
  EXPECT_EQ(musicSlider_->Value(), 0) << "the slider shows the volume in force";
}

// First and second take slots 0 and 1, and playing on first again adds nothing. Destroying first
// empties slot 0, which third then takes while second stays in slot 1.
TEST_F(SoundControllerTest, DestroyedSourcesLeaveSlotsThatAreReusedFirst) {
  auto& first = LooseSource("First");
  auto& second = LooseSource("Second");
  SoundController::PlaySound("Deal", &first);
  SoundController::PlaySound("Deal", &second);
  SoundController::PlaySound("CardPlay", &first);
  ASSERT_EQ(controller_->soundList.size(), 2u);
  engine::DeviceWorld().DestroyImmediate(&first.gameObject());
  auto& third = LooseSource("Third");
  SoundController::PlaySound("Deal", &third);
  ASSERT_EQ(controller_->soundList.size(), 2u);
  EXPECT_EQ(controller_->soundList[0].get(), &third);
  EXPECT_EQ(controller_->soundList[1].get(), &second);
  SoundController::SetSoundVolume(0.25f);
  harness_->Step();  // the update skips nothing alive and touches nothing gone
  // The level follows the clip third holds, Deal at 0.8, so 0.25 * 0.8 = 0.2.
  EXPECT_FLOAT_EQ(third.Volume(), 0.25f * 0.8f);
}

TEST_F(SoundControllerTest, SettingsAreWrittenAndRestoredAcrossRuns) {
  // Replaces the device from SetUp with one whose directory is used again by the later starts.
  StartDevice(phoneDir_);
  auto& panel = NewPanel();
  harness_->Step();
  musicSlider_->SetValue(0.35f);
  sfxSlider_->SetValue(0.65f);
  EXPECT_FLOAT_EQ(Settings().GetFloat(SoundController::kMusicVolumeKey), 0.35f);
  EXPECT_FLOAT_EQ(Settings().GetFloat(SoundController::kSoundVolumeKey), 0.65f);
  EXPECT_EQ(Settings().GetInt(SoundController::kIsVolumeKey), 1);
  panel.gameObject().SetActive(false);  // closing the panel saves

  StartDevice(phoneDir_);
  EXPECT_TRUE(SoundController::IsVolume());
  EXPECT_FLOAT_EQ(SoundController::MusicVolume(), 0.35f);
  EXPECT_FLOAT_EQ(SoundController::SoundVolume(), 0.65f);

  // Saves by itself, so no panel is needed before the next start. It writes the flag and leaves
  // the stored 0.35 alone.
  SoundController::SetIsVolume(false);
  StartDevice(phoneDir_);
  EXPECT_FALSE(SoundController::IsVolume());
  EXPECT_EQ(SoundController::MusicVolume(), 0);
  // Reads the volume back from the store, which shows that neither the zero in force nor the
  // restart overwrote it.
  SoundController::SetIsVolume(true);
  EXPECT_FLOAT_EQ(SoundController::MusicVolume(), 0.35f);
}

// The cases damage only the music key. The effect volume has no stored value and must stay at its
// default of 1 throughout.
TEST_F(SoundControllerTest, DamagedStoredVolumesAreKeptInRange) {
  struct Case {
    const char* what;
    std::function<void(engine::SettingsStore&)> store;
    float expected;
  };
  const Case cases[] = {
      {"too loud", [](auto& s) { s.SetFloat(SoundController::kMusicVolumeKey, 7.5f); }, 1},
      {"negative", [](auto& s) { s.SetFloat(SoundController::kMusicVolumeKey, -2); }, 0},
      {"not a number", [](auto& s) { s.SetFloat(SoundController::kMusicVolumeKey, std::nanf("")); }, 1},
      {"wrong type", [](auto& s) { s.SetString(SoundController::kMusicVolumeKey, "loud"); }, 1},
  };
  for (const auto& c : cases) {
    // Each case overwrites the same key, so no value carries over to the next.
    c.store(Settings());
    // Switching on is what rereads the store: 7.5 is cut to 1, -2 is raised to 0, and NaN gives
    // ClampVolume's fallback of 1.
    SoundController::SetIsVolume(true);
    EXPECT_FLOAT_EQ(SoundController::MusicVolume(), c.expected) << c.what;
    EXPECT_FLOAT_EQ(SoundController::SoundVolume(), 1) << c.what;
  }
}

// Awake marks the controller's object to be kept. The same controller must remain after the load,
// with the music that was started before it still playing.
TEST_F(SoundControllerTest, ControllerOutlivesSceneLoads) {
  auto& scenes = harness_->device().Scenes();
  scenes.Register("menu", [](engine::World& world) { world.Create("Menu"); });
  SoundController::PlayMusic("Retro");
  ASSERT_TRUE(scenes.LoadScene("menu"));
  harness_->Step(2);
  EXPECT_EQ(SoundController::Instance(), controller_);
  EXPECT_TRUE(Source("MusicSource").IsPlaying());
}

}  // namespace
}  // namespace quorrel
