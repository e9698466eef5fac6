/*
 * Tests the parser on made-up text, then checks the game's own catalogue. The first test mixes
 * good entries with several kinds of bad ones and compares what survives. The second loads the
 * real file, decodes every clip and looks up a list of names written out here, so a name missing
 * from that list is not checked.
 */
#include "shell/sound/SoundCatalogue.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/audio/AudioDevice.h"
#include "engine/testing/Harness.h"

namespace quorrel {
namespace {

TEST(SoundCatalogue, BadEntriesAreLeftOutAndVolumesKeptInRange) {
  std::vector<std::string> problems;
  auto catalogue = ParseSoundCatalogue(R"({
    "sounds": [
      {"name": "Deal", "clip": "Audio/Deal", "volume": 0.8},
      {"name": "Loud", "clip": "Audio/Loud", "volume": 4},
      {"name": "Quiet", "clip": "Audio/Quiet", "volume": -1},
      {"name": "Odd", "clip": "Audio/Odd", "volume": "high"},
      {"name": "Plain", "clip": "Audio/Plain"},
      {"name": "", "clip": "Audio/Nameless"},
      {"name": "NoClip"},
      7
    ],
    "musics": {"name": "Retro"}
  })", problems);
  ASSERT_TRUE(catalogue) << catalogue.error().message;
  const auto& sounds = catalogue.value().sounds;
  // Eight entries go in; the nameless one, the clipless one and the bare 7 drop out.
  ASSERT_EQ(sounds.size(), 5u);
  // 4 and -1 are clamped to 1 and 0, while "high" and the absent volume both give 1.
  const std::vector<std::pair<std::string, float>> expected = {
      {"Deal", 0.8f}, {"Loud", 1.0f}, {"Quiet", 0.0f}, {"Odd", 1.0f}, {"Plain", 1.0f}};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(sounds[i].name, expected[i].first);
    EXPECT_FLOAT_EQ(sounds[i].volume, expected[i].second) << sounds[i].name;
  }
  EXPECT_EQ(sounds[0].sound, "Audio/Deal");
  EXPECT_TRUE(catalogue.value().musics.empty());
  EXPECT_EQ(problems.size(), 5u);  // "high", nameless, clipless, 7, musics not a list

  // The empty and the cut-off text do not parse; the array and null are valid JSON but not
  // objects.
  for (const char* broken : {"", "[1, 2]", "{\"sounds\": [", "null"}) {
    EXPECT_FALSE(ParseSoundCatalogue(broken, problems)) << broken;
  }
}

// The game's own catalogue: every clip exists and decodes, and every name the game plays is there.
TEST(SoundCatalogue, EveryEntryOfTheGameCatalogueLoads) {
  engine::Harness harness;
  engine::DeviceScope scope(harness.device());
  auto catalogue = LoadSoundCatalogue();
  ASSERT_TRUE(catalogue) << catalogue.error().message;

  std::set<std::string> soundNames;
  std::set<std::string> musicNames;
  // Names must be unique within a list, but a sound and a music may share one, as each list fills
  // its own set.
  for (auto [list, names] : {std::pair{&catalogue.value().sounds, &soundNames}, {&catalogue.value().musics, &musicNames}}) {
    for (const auto& link : *list) {
      EXPECT_TRUE(names->insert(link.name).second) << "duplicate " << link.name;
      auto clip = engine::AudioDevice::Current().LoadClip(link.sound);
      ASSERT_TRUE(clip) << link.name << ": " << clip.error().message;
      // Catches a clip that decodes but holds next to nothing.
      EXPECT_GT(clip.value()->LengthSeconds(), 0.01) << link.name;
    }
  }
  std::vector<std::string> effects = {"Deal", "CardPlay", "TimeOut", "Cheers", "GameWin", "GameLose", "BubblePop",
                                      "Message", "ItemDrop", "SlideIn", "SlideOut", "Button", "CoinWin"};
  // Two suffixes on three stems give six names, such as YouWin_Male.
  for (const char* suffix : {"_Male", "_Female"}) {
    for (const char* line : {"YouWin", "GameOverAfterWin", "GameOverAfterLose"}) effects.push_back(line + std::string(suffix));
  }
  for (int id = 0; id < 4; ++id) effects.push_back("Emoticon_" + std::to_string(id));
  for (const auto& name : effects) EXPECT_TRUE(soundNames.count(name)) << name << " is not in the catalogue";
  EXPECT_TRUE(musicNames.count("Retro"));
  // LoadSoundCatalogue puts this prefix on each problem it logs, so its absence means the parser
  // reported none.
  EXPECT_FALSE(harness.device().GetLog().Contains("sound catalogue:")) << "the catalogue file has problems";
}

}  // namespace
}  // namespace quorrel
