/*
 * Checks the path from a stored theme name, through the theme in force, to the picture an element
 * shows. The first test drives the preference directly, the second the record parsing and lookup,
 * and the third a live element on a canvas. Every test runs on its own harness device with the
 * collection services started, so preferences and events do not leak between them.
 */
#include "collections/themes/ThemeSetter.h"

#include <gtest/gtest.h>

#include <fstream>

#include "accounts/prefs/AppPrefs.h"
#include "collections/handlers/ThemesHandler.h"
#include "collections/testing/CollectionServices.h"
#include "collections/themes/ThemeGraphicsMapper.h"
#include "collections/themes/ThemeSetterGraphics.h"
#include "engine/ui/Image.h"

namespace quorrel {
namespace {

class ThemeSetterTest : public ::testing::Test {
 protected:
  // The body runs after the members below are built, so the services start with this device
  // already current.
  ThemeSetterTest() { testing::StartCollectionServices(harness); }

  // The leading space and closing newline make this a whole-name match: a line for
  // "LoadedTheme_DarkX" would not count as "LoadedTheme_Dark".
  bool EventSent(std::string_view name) {
    std::ifstream file(harness.DataDir() / "events.log");
    std::stringstream lines;
    lines << file.rdbuf();
    return lines.str().find(" " + std::string(name) + "\n") != std::string::npos;
  }

  // Must be declared before the scope, which takes its device from it and has to end first.
  engine::Harness harness{{.name = "themes"}};
  engine::DeviceScope scope{harness.device()};
};

TEST_F(ThemeSetterTest, TheStoredNameMustBeOneOfTheThemesExactly) {
  struct Case {
    const char* stored;  // nullptr: no key
    ThemeType expected;
  };
  for (const Case& c : {Case{"Dark", ThemeType::Dark}, Case{"PitchBlack", ThemeType::PitchBlack}, Case{"Rose", ThemeType::Rose},
                        Case{"dark", ThemeType::Default}, Case{"GOLDEN", ThemeType::Default}, Case{"Neon", ThemeType::Default},
                        Case{"", ThemeType::Default}, Case{nullptr, ThemeType::Default}}) {
    // Golden is no case's expected result, so a load that left the theme alone would fail every
    // case.
    ThemeSetter::Theme(ThemeType::Golden);
    if (c.stored) AppPrefs::SetString(ThemeSetter::kSelectedThemeKey, c.stored);
    else AppPrefs::DeleteKey(ThemeSetter::kSelectedThemeKey);
    ThemeSetter::LoadSelectedTheme();
    EXPECT_EQ(ThemeSetter::Theme(), c.expected) << (c.stored ? c.stored : "(none)");
    EXPECT_EQ(ThemesHandler::Instance()->choice.selected, static_cast<std::int32_t>(c.expected));
  }
  EXPECT_TRUE(EventSent("LoadedTheme_Dark"));
  EXPECT_FALSE(EventSent("LoadedTheme_Default"));
}

TEST_F(ThemeSetterTest, AnElementWithoutARecordForTheThemeTakesItsFirstRecord) {
  const auto mappers = ParseThemeMappers(R"([{"theme": "Dark", "sprite": "A"}, {"theme": "Rose", "color": "#FF000080"}])", "M");
  ASSERT_TRUE(mappers.ok()) << mappers.error().message;
  EXPECT_EQ(MapperFor(mappers.value(), ThemeType::Rose).theme, ThemeType::Rose);
  // No record is for Golden, so the lookup falls back to the first one, which is Dark.
  EXPECT_EQ(MapperFor(mappers.value(), ThemeType::Golden).theme, ThemeType::Dark);
  // The last two hex digits are the alpha: 0x80 is 128 of 255.
  EXPECT_FLOAT_EQ(mappers.value()[1].color->a, 128.0f / 255);
  // In order: an empty list, a record without a theme, a theme name in the wrong case, a colour
  // that is not hex, and an unknown field.
  for (const char* faulty : {"[]", R"([{"sprite": "A"}])", R"([{"theme": "dark"}])", R"([{"theme": "Dark", "color": "red"}])",
                             R"([{"theme": "Dark", "outline": "#000000"}])"}) {
    EXPECT_FALSE(ParseThemeMappers(faulty, "M").ok()) << faulty;
  }
}

TEST_F(ThemeSetterTest, ChoosingAThemeRestylesAnElementThatIsAlreadyShown) {
  engine::GameObject& felt = harness.CreateCanvas().GetWorld().Create("Felt", harness.Find("CanvasUIRoot"));
  auto& image = felt.AddComponent<engine::Image>();
  image.sprite = "Table/Felt";
  auto& setter = felt.AddComponent<ThemeSetterGraphics>();
  setter.mapperObject = "Data/Themes/Felt";
  harness.Step();
  EXPECT_EQ(image.sprite, "Table/Felt");

  ThemesHandler::Instance()->Select(static_cast<std::int32_t>(ThemeType::Rose));
  // One step is enough: Update finds that the setter's recorded type differs from the theme in
  // force and calls SetTheme.
  harness.Step();
  EXPECT_EQ(image.sprite, "Table/Felt_Rose") << "restyled at the next frame, without being made again";
  EXPECT_EQ(setter.type, ThemeType::Rose);
  EXPECT_EQ(AppPrefs::GetString(ThemeSetter::kSelectedThemeKey, ""), "Rose");
}

}  // namespace
}  // namespace quorrel
