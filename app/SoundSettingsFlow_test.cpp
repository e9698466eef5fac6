// The sound settings as a player uses them: the options screen's music slider turns the playing
// music down on the next frame, and the volume chosen is still in force after the app restarts.
#include <gtest/gtest.h>
#include <unistd.h>


#include "app/GameSetup.h"
#include "engine/core/AtomicFile.h"
#include "engine/audio/AudioSource.h"
#include "engine/testing/Harness.h"
#include "shell/menu/MainMenuUI.h"
#include "shell/sound/SoundController.h"

namespace quorrel {
namespace {

// The process id in the name keeps test processes running side by side apart, and clearing
// leftovers lets the first launch start without stored settings.
std::filesystem::path FreshDir() {
  auto dir = std::filesystem::temp_directory_path() / ("quorrel-sound-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  return dir;
}

// One launch of the app: building a second one on the same directory, after the first is
// destroyed, is the restart. The harness is declared before the scope because the scope needs its
// device; both exist before the constructor's body runs.
struct App {
  explicit App(const std::filesystem::path& dataDir) : harness({.name = "sound", .dataDir = dataDir}) {
    SetUpDevice(harness.device());
    harness.device().Settings().SetInt(MainMenuUI::kFirstTimeLaunchKey, 1);
    StartGame(harness.device(), "start");
  }
  bool TapWhenShown(std::string_view control) {
    if (!harness.RunUntil([&] { return harness.Find(control) != nullptr; }, 10)) return false;
    harness.Advance(0.5);
    return harness.Tap(control);
  }
  engine::Harness harness;
  engine::DeviceScope scope{harness.device()};
};

TEST(SoundSettingsFlow, TheMusicSliderIsHeardAtOnceAndKeptAfterARestart) {
  const auto dataDir = FreshDir();
  {
    App app(dataDir);
    ASSERT_TRUE(app.TapWhenShown("Options"));
    engine::GameObject* slider = nullptr;
    // The condition also assigns the slider, so it points at the found object once the wait
    // succeeds.
    ASSERT_TRUE(app.harness.RunUntil([&] { return (slider = app.harness.Find("MusicSlider")) != nullptr; }, 2));
    app.harness.Advance(0.5);
    const engine::AudioSource* music = SoundController::Instance()->musicSource.get();
    ASSERT_NE(music, nullptr);
    ASSERT_TRUE(music->IsPlaying()) << "the menu's music plays";
    // The baseline is taken before the press. The later check multiplies it by 0.25, which
    // presumes the music setting starts at 1.
    const float before = music->Volume();

    engine::Vec2 corners[4];
    slider->Rect().WorldCorners(corners);
    // Opposite corners, scaled per axis: corners at (100, 40) and (500, 80) give (200, 60), a
    // quarter along and half way up.
    const engine::Vec2 quarter = corners[0] + (corners[2] - corners[0]) * engine::Vec2{0.25f, 0.5f};
    app.harness.Press(quarter);
    app.harness.Step(2);  // pressed, then the next frame's volume pass
    EXPECT_NEAR(SoundController::MusicVolume(), 0.25f, 0.02f);
    EXPECT_NEAR(music->Volume(), before * 0.25f, 0.02f) << "the playing music follows on the next frame";
    app.harness.Release(quarter);
    app.harness.Step(2);
    const std::string text = engine::ReadWholeFile(dataDir / "settings.json").value_or("");
    EXPECT_NE(text.find(SoundController::kMusicVolumeKey), std::string::npos)
        << "saved once the slider is let go, before the app ever closes";
  }
  {
    // The first app is destroyed by now, so the volume can only come from the data directory.
    App again(dataDir);
    again.harness.Step(2);
    EXPECT_NEAR(SoundController::MusicVolume(), 0.25f, 0.02f) << "the volume outlives the app";
    EXPECT_NEAR(SoundController::SoundVolume(), 1.0f, 0.001f);
  }
  std::filesystem::remove_all(dataDir);
}

}  // namespace
}  // namespace quorrel
