// Labels in the language in force: template labels follow every switch, code-built texts follow
// once given through SetLocalizedText, what a table lacks shows in English, and a label that code
// fills with its own words is left alone.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"
#include "engine/ui/TemplateLibrary.h"
#include "engine/ui/Text.h"
#include "remote_content/localization/LocalizationController.h"
#include "remote_content/localization/LocalizationSetter.h"

namespace quorrel {
namespace {

// The parent directories are made first because an output stream creates a file but no folders.
// The stream is a temporary that closes at the end of its statement, so the text is on disk when
// this returns.
void Write(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

// Each test gets its own asset directory, device and, on demand, controller. Members are built in
// declaration order, so the path exists before the harness that takes it, and the harness before
// the scope that takes its device. The constructor body runs after them all, and nothing may read
// a template before it has written the files and installed the setters.
class LocalizationTest : public ::testing::Test {
 protected:
  LocalizationTest() {
    // "Wrapped" brings its own setter with no key, so its Awake has to derive the key from
    // "LEVEL"; the other labels are given theirs by the prototype finisher.
    Write(assets / "Prefabs/UI/Sample.json", R"({"name": "Sample", "children": [
      {"name": "Play", "components": {"Text": {"text": "PLAY"}}},
      {"name": "Untranslated", "components": {"Text": {"text": "ONLY ENGLISH"}}},
      {"name": "TwoLines", "components": {"Text": {"text": "ONE\nTWO"}}},
      {"name": "Counter", "components": {"Text": {"text": "0"}}},
      {"name": "Wrapped", "components": {"Text": {"text": "LEVEL"}, "LocalizationSetter": {"prefix": "[", "suffix": "]"}}}]})");
    // The doubled backslash puts a backslash and an "n" into the file, the escaped form a table
    // uses for a line break, while the template's own text holds a real one once its JSON is read.
    // "broken line" is deliberately the fifth line, which the log check counts on.
    Write(assets / "Files/gametext-fr.txt", "PLAY=JOUER\nONE\\nTWO=UN\\nDEUX\nLEVEL=NIVEAU\nUPDATE!=MISE À JOUR !\nbroken line\n");
    Write(assets / "Files/gametext-de.txt", "PLAY=SPIELEN\n");
    InstallLocalization(harness.device());
  }

  // Created on first use, so that a test can store a language before the controller reads the
  // setting, or run with no controller at all.
  LocalizationController& Controller() {
    if (!controller) controller = &engine::DeviceWorld().Create("Services").AddComponent<LocalizationController>();
    return *controller;
  }
  engine::GameObject& Screen() {
    auto made = engine::TemplateLibrary::Of(harness.device()).Instantiate("Prefabs/UI/Sample", nullptr);
    EXPECT_TRUE(made) << (made ? "" : made.error().message);
    harness.Step();
    return *made.value();
  }
  // A missing object or label gives a marker text with its name, so a comparison fails readably
  // instead of following a null pointer.
  static std::string TextOf(engine::GameObject& screen, std::string_view name) {
    const engine::GameObject* object = screen.Find(name);
    const auto* label = object ? object->GetComponent<engine::Text>() : nullptr;
    return label ? label->text : "<no label " + std::string(name) + ">";
  }

  // The process id keeps test processes running side by side apart, and the removal clears what an
  // earlier run with the same id left behind.
  std::filesystem::path assets = [] {
    auto dir = std::filesystem::temp_directory_path() / ("quorrel-l10n-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    return dir;
  }();
  engine::Harness harness{{.name = "l10n", .assetDir = assets}};
  engine::DeviceScope scope{harness.device()};
  LocalizationController* controller = nullptr;

  ~LocalizationTest() override { std::filesystem::remove_all(assets); }
};

TEST_F(LocalizationTest, EveryTemplateLabelFollowsTheLanguageBackAndForth) {
  Controller();
  engine::GameObject& screen = Screen();
  EXPECT_EQ(TextOf(screen, "Play"), "PLAY");
  ASSERT_TRUE(Controller().SetLanguage("fr"));
  // SetLanguage does not touch the labels; each setter notices the new code in its Update, so a
  // step must pass before the texts are compared.
  harness.Step();
  EXPECT_EQ(TextOf(screen, "Play"), "JOUER");
  EXPECT_EQ(TextOf(screen, "Untranslated"), "ONLY ENGLISH") << "never a blank or a key";
  EXPECT_EQ(TextOf(screen, "TwoLines"), "UN\nDEUX");
  EXPECT_EQ(TextOf(screen, "Wrapped"), "[NIVEAU]");
  EXPECT_TRUE(harness.device().GetLog().Contains("line 5 has no \"=\""));
  // The German table holds "PLAY" alone, so "TwoLines" must go from French to its English text,
  // not stay French.
  ASSERT_TRUE(Controller().SetLanguage("de"));
  harness.Step();
  EXPECT_EQ(TextOf(screen, "Play"), "SPIELEN");
  EXPECT_EQ(TextOf(screen, "TwoLines"), "ONE\nTWO") << "what German lacks is English again";
  ASSERT_TRUE(Controller().SetLanguage("en"));
  harness.Step();
  EXPECT_EQ(TextOf(screen, "Play"), "PLAY");
  // No English table is written, so the setter falls back to the plain English text, which carries
  // neither prefix nor suffix: "[NIVEAU]" becomes "LEVEL".
  EXPECT_EQ(TextOf(screen, "Wrapped"), "LEVEL");
  EXPECT_EQ(harness.device().Settings().GetString(kLanguageSetting), "en");
}

TEST_F(LocalizationTest, AScreenOpenedLaterStartsInTheStoredLanguage) {
  harness.device().Settings().SetString(kLanguageSetting, "fr");
  Controller();
  EXPECT_EQ(TextOf(Screen(), "Play"), "JOUER");
}

TEST_F(LocalizationTest, CodeBuiltTextsFollowAndCodeOwnedLabelsAreLeftAlone) {
  Controller().SetLanguage("fr");
  engine::GameObject& screen = Screen();
  auto* counter = screen.Find("Counter")->GetComponent<engine::Text>();
  auto* untranslated = screen.Find("Untranslated")->GetComponent<engine::Text>();
  ASSERT_TRUE(counter && untranslated);
  // The setter last showed "0", so its next Update finds "42", stops following and leaves the
  // count alone.
  counter->text = "42";  // a count the screen keeps up to date itself
  SetLocalizedText(*untranslated, "UPDATE!");
  // No step is needed here: Follow clears the last applied language and applies the French text at
  // once.
  EXPECT_EQ(TextOf(screen, "Untranslated"), "MISE À JOUR !");
  EXPECT_EQ(Localized("PLAY"), "JOUER");
  Controller().SetLanguage("en");
  harness.Step();
  EXPECT_EQ(counter->text, "42");
  EXPECT_EQ(TextOf(screen, "Untranslated"), "UPDATE!");
}

TEST_F(LocalizationTest, AnUnknownOrUnshippedLanguageIsRefused) {
  // A stored code is checked as well as one passed in: the setting is read when Controller() makes
  // the component, and the language stays "en".
  harness.device().Settings().SetString(kLanguageSetting, "../../etc");
  EXPECT_EQ(Controller().Language(), "en");
  EXPECT_FALSE(Controller().SetLanguage("xx"));
  EXPECT_FALSE(Controller().SetLanguage("../Prefabs/UI/Sample"));
  EXPECT_EQ(Controller().Language(), "en");
  EXPECT_EQ(TextOf(Screen(), "Play"), "PLAY");
}

// With no controller the setter assumes "en", which equals its initial language, so Apply returns
// without touching the label.
TEST_F(LocalizationTest, WithoutAControllerLabelsStayEnglish) {
  engine::GameObject& screen = Screen();
  EXPECT_EQ(TextOf(screen, "Play"), "PLAY");
  EXPECT_EQ(Localized("PLAY"), "PLAY");
}

}  // namespace
}  // namespace quorrel
