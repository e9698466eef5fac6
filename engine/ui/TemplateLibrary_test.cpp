/*
 * Runs the template library end to end: each test writes JSON into a temporary asset directory,
 * asks the device's library for a copy, then inspects the objects or the error text. The fixture's
 * members build on one another, from directory to device to canvas and library. The tests follow a
 * full popup, the reuse of a template after its first read, and a table of faulty inputs that must
 * leave the canvas empty.
 */
#include "engine/ui/TemplateLibrary.h"

#include <fstream>

#include <gtest/gtest.h>

#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/TemplateComponents.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestSupport.h"

namespace engine {
namespace {

// A game-side component: reads its own field and, when it wakes, looks up a child by name.
class TitleHolder : public Cloneable<TitleHolder> {
 public:
  // Filled by the reader registered in SetUpTestSuite. The path is relative to this object, so
  // "Panel/Title" starts at its child Panel.
  std::string titlePath;
  // Stays null when the path finds nothing or the object there has no Text.
  Text* title = nullptr;

 protected:
  // Runs on the copy, so the pointer stored is the copy's own Title. The look-up works only if the
  // children already exist at this point, which the first test checks.
  void Awake() override {
    if (GameObject* found = gameObject().Find(titlePath)) title = found->GetComponent<Text>();
  }
};

class TemplateLibraryTest : public ::testing::Test {
 protected:
  // The type must be registered before a template naming it is read, or reading fails as an
  // unknown component type. Once for the suite is enough because the registration is not tied to a
  // device.
  static void SetUpTestSuite() {
    TemplateComponents::Register<TitleHolder>("TitleHolder", [](TitleHolder& holder, TemplateFields& fields) {
      fields.Read("titlePath", holder.titlePath);
    });
  }

  void Write(const std::string& path, const std::string& text) { assets.WriteTemplate(path, text); }

  // Declared first because the harness takes its path. Members are destroyed in reverse order, so
  // the directory is removed only after the device is gone.
  uitest::TempAssetDir assets{"templates"};
  Harness harness{{.name = "templates", .assetDir = assets.Path()}};
  DeviceScope scope{harness.device()};
  World& world = harness.device().GetWorld();
  GameObject& canvas = harness.CreateCanvas();
  TemplateLibrary& library = TemplateLibrary::Of(harness.device());
};

// The text values differ from the defaults (font size 40 against 32, TopLeft against Center, bold
// against not bold), so a field that was never read shows up in the checks.
constexpr const char* kPopup = R"({
  "name": "PopupUI",
  "components": { "CanvasGroup": { "alpha": 0 }, "TitleHolder": { "titlePath": "Panel/Title" } },
  "children": [
    { "name": "Panel",
      "rect": { "anchoredPosition": [10, -20], "sizeDelta": [600, 400], "rotation": 5, "scale": [2, 2] },
      "components": { "Image": { "color": "#FF000080", "sprite": "UI/Panel" } },
      "children": [
        { "name": "Title", "rect": { "stretch": true },
          "components": { "Text": { "text": "TITLE", "fontSize": 40, "alignment": "TopLeft", "bold": true } } },
        { "name": "Yes", "components": { "Image": {}, "Button": { "interactable": false } } },
        { "name": "Hidden", "active": false }
      ] }
  ]
})";

TEST_F(TemplateLibraryTest, AScreenIsCopiedUnderTheCanvasWithItsLayoutAndComponents) {
  Write("Prefabs/UI/PopupUI", kPopup);
  auto popup = library.InstantiateUnder("Prefabs/UI/PopupUI", "CanvasUIRoot");
  // Stops the test here on failure, since the next line uses the value.
  ASSERT_TRUE(popup) << popup.error().message;
  GameObject& root = *popup.value();
  EXPECT_EQ(root.Parent(), &canvas);
  EXPECT_EQ(uitest::ComponentAt<CanvasGroup>(root).alpha, 0);

  const GameObject& panel = uitest::ObjectAt(root, "Panel");
  EXPECT_EQ(panel.Rect().anchoredPosition, (Vec2{10, -20}));
  EXPECT_EQ(panel.Rect().sizeDelta, (Vec2{600, 400}));
  EXPECT_EQ(panel.Rect().localRotation, 5);
  // The template gives two scale numbers; the third stays 1.
  EXPECT_EQ(panel.Rect().localScale, (Vec3{2, 2, 1}));
  EXPECT_EQ(uitest::ComponentAt<Image>(panel).sprite, "UI/Panel");
  // The last two hex digits are the alpha: 0x80 is 128, and 128/255 is about 0.502. The tolerance
  // covers float rounding.
  EXPECT_NEAR(uitest::ComponentAt<Image>(panel).color.a, 128.0f / 255, 1e-6);

  const Text& title = uitest::ComponentAt<Text>(root, "Panel/Title");
  EXPECT_EQ(title.text, "TITLE");
  EXPECT_EQ(title.fontSize, 40);
  EXPECT_EQ(title.alignment, TextAlignment::TopLeft);
  EXPECT_TRUE(title.bold);
  // A stretched element takes its size from its parent, so Title reports Panel's 600 by 400.
  // Panel's scale of 2 does not enter into it.
  EXPECT_EQ(uitest::ObjectAt(root, "Panel/Title").Rect().Size(), (Vec2{600, 400}));
  EXPECT_FALSE(uitest::ComponentAt<Button>(root, "Panel/Yes").interactable);
  // The path look-up must find inactive objects too, or ObjectAt would throw here.
  EXPECT_FALSE(uitest::ObjectAt(root, "Panel/Hidden").ActiveSelf());

  // The game component woke with its subtree complete.
  EXPECT_EQ(uitest::ComponentAt<TitleHolder>(root).title, &title);
}

TEST_F(TemplateLibraryTest, ATemplateIsReadOnceAndItsPrototypeStaysOutOfTheScene) {
  Write("Prefabs/UI/PopupUI", kPopup);
  ASSERT_TRUE(library.Instantiate("Prefabs/UI/PopupUI", &canvas));
  // The file is now invalid, so the next copy can succeed only if it comes from the prototype kept
  // by the first call.
  Write("Prefabs/UI/PopupUI", "broken");
  auto second = library.Instantiate("Prefabs/UI/PopupUI", &canvas);
  ASSERT_TRUE(second) << second.error().message;
  EXPECT_EQ(canvas.ChildCount(), 2u);
  EXPECT_NE(second.value(), canvas.Child(0));
  // Copies are independent: changing one leaves the next copy as the template says.
  uitest::ComponentAt<Text>(*second.value(), "Panel/Title").text = "changed";
  // A null parent puts this copy at the scene root and leaves the canvas with two children.
  auto third = library.Instantiate("Prefabs/UI/PopupUI", nullptr);
  ASSERT_TRUE(third);
  EXPECT_EQ(uitest::ComponentAt<Text>(*third.value(), "Panel/Title").text, "TITLE");
  // A prototype living in the scene's world would appear here as a third root.
  EXPECT_EQ(world.Roots().size(), 2u);  // the canvas and the copy at the root
}

TEST_F(TemplateLibraryTest, AFaultyTemplateNamesTheFileAndElementAndPlacesNothing) {
  // An empty text means that no file is written; message is the start of the expected error.
  struct Case {
    std::string text;
    std::string message;
  };
  // Errors give the element's path below the root. An unnamed root goes by the last part of the
  // resource path, hence "Bad: Bad:", and an unnamed child by its index, as in "#0". A case with
  // nested children checks that the whole path is reported.
  const std::vector<Case> cases = {
      {"", "Prefabs/UI/Bad: missing resource"},
      {"{ \"name\": ", "Prefabs/UI/Bad: not valid JSON"},
      {"[1, 2]", "Prefabs/UI/Bad: Bad: an element must be an object"},
      {R"({"children": [{"name": "Panel", "children": [{"name": "Title", "components": {"Text": {"fontSize": "big"}}}]}]})",
       "Prefabs/UI/Bad: Panel/Title: Text.fontSize must be a number"},
      {R"({"children": [{"name": "Panel", "components": {"Sparkle": {}}}]})",
       "Prefabs/UI/Bad: Panel: unknown component type \"Sparkle\""},
      {R"({"components": {"Text": {"fontSiz": 3}}})", "Prefabs/UI/Bad: Bad: Text has no field \"fontSiz\""},
      {R"({"components": {"Text": {"alignment": "Middle"}}})", "Prefabs/UI/Bad: Bad: Text.alignment must be one of"},
      {R"({"components": {"Image": {"color": "red"}}})", "Prefabs/UI/Bad: Bad: Image.color must be a colour"},
      {R"({"components": {"CanvasGroup": {"alpha": 2}}})", "Prefabs/UI/Bad: Bad: CanvasGroup.alpha must be between 0 and 1"},
      {R"({"children": [{"name": "A", "rect": {"sizeDelta": [1]}}]})", "Prefabs/UI/Bad: A: rect.sizeDelta must be a pair"},
      {R"({"children": [{"name": "A", "rect": {"size": [1, 2]}}]})", "Prefabs/UI/Bad: A: rect has no field \"size\""},
      {R"({"children": [{"nam": "A"}]})", "Prefabs/UI/Bad: #0: unknown key \"nam\""},
      {R"({"children": [{"name": "A/B"}]})", "Prefabs/UI/Bad: A/B: element.name must be a non-empty text"},
      {R"({"children": [{"name": "A"}, {"name": "B", "active": 1}]})", "Prefabs/UI/Bad: B: element.active must be true or false"},
  };
  for (const auto& [text, message] : cases) {
    SCOPED_TRACE(text);
    // Removing the file keeps a case from seeing the previous one's text. Reusing one path works
    // only because a failed read is not remembered; otherwise later cases would repeat the first
    // message.
    assets.Remove("Prefabs/UI/Bad");
    if (!text.empty()) Write("Prefabs/UI/Bad", text);
    auto result = library.InstantiateUnder("Prefabs/UI/Bad", "CanvasUIRoot");
    ASSERT_FALSE(result);
    // rfind with position 0 matches only at the start, so details may follow the expected text,
    // such as the list of allowed alignments.
    EXPECT_EQ(result.error().message.rfind(message, 0), 0u) << result.error().message;
    // Even when the fault sits in a nested child, no partly built copy may be left under the
    // canvas.
    EXPECT_EQ(canvas.ChildCount(), 0u);
  }
  EXPECT_FALSE(library.Load("../outside"));
  // The template itself is valid, so the failure below can come only from the parent that does not
  // exist.
  Write("Prefabs/UI/Good", R"({"name": "Good"})");
  auto nowhere = library.InstantiateUnder("Prefabs/UI/Good", "NoSuchCanvas");
  ASSERT_FALSE(nowhere);
  EXPECT_EQ(nowhere.error().message, "Prefabs/UI/Good: no object \"NoSuchCanvas\" to place it under");
}

}  // namespace
}  // namespace engine
