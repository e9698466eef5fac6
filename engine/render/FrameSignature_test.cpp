/*
 * Checks that the frame signature reacts to visible changes and to nothing else. One small scene
 * is built and its signature taken as the reference; a table of changes is then applied one at a
 * time, each expected to alter the signature and, once undone, to bring the reference back.
 */
#include "engine/render/FrameSignature.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

TEST(FrameSignatureTest, ChangesWithEverythingThatIsDrawnAndOnlyThen) {
  Device device({.name = "signature", .dataDir = ::testing::TempDir() + "frame-signature", .randomSeed = 1,
                 .echoLog = false});
  DeviceScope scope(device);
  World& world = device.GetWorld();
  auto& root = world.Create("CanvasUIRoot");
  auto& panel = world.Create("Panel", &root);
  auto& image = panel.AddComponent<Image>();
  image.sprite = "UI/Panel";
  auto& group = panel.AddComponent<CanvasGroup>();
  auto& button = panel.AddComponent<Button>();
  auto& label = world.Create("Label", &panel);
  auto& text = label.AddComponent<Text>();
  text.text = "Bot 1";
  // The reference is taken after a first frame, so that start-up work is not mistaken for a
  // change.
  device.Step(1.0 / 60.0);

  const std::uint64_t still = FrameSignature(world);
  // The default colours are saved because their undo steps need the exact values back.
  const Color tint = image.color, ink = text.color;
  device.Step(1.0 / 60.0);
  EXPECT_EQ(FrameSignature(world), still) << "nothing changed";

  // Each undo must restore the very same bits, since the signature hashes raw floats. The lambdas
  // hold references to the scene's objects and run while these are alive.
  const struct {
    const char* change;
    std::function<void()> apply, undo;
  } cases[] = {
      {"moved", [&] { panel.Rect().anchoredPosition.x += 1; }, [&] { panel.Rect().anchoredPosition.x -= 1; }},
      {"turned", [&] { label.Rect().localRotation = 3; }, [&] { label.Rect().localRotation = 0; }},
      {"resized", [&] { label.Rect().sizeDelta.x += 2; }, [&] { label.Rect().sizeDelta.x -= 2; }},
      {"hidden", [&] { label.SetActive(false); }, [&] { label.SetActive(true); }},
      {"picture", [&] { image.sprite = "UI/Panel_Small"; }, [&] { image.sprite = "UI/Panel"; }},
      {"tint", [&] { image.color.a = 0.5f; }, [&] { image.color = tint; }},
      {"fill", [&] { image.fillAmount = 0.25f; }, [&] { image.fillAmount = 1; }},
      {"label", [&] { text.text = "Bot 2"; }, [&] { text.text = "Bot 1"; }},
      {"label colour", [&] { text.color.r = 0.5f; }, [&] { text.color = ink; }},
      {"fade", [&] { group.alpha = 0.5f; }, [&] { group.alpha = 1; }},
      {"out of reach", [&] { button.interactable = false; }, [&] { button.interactable = true; }},
      {"disabled", [&] { image.SetEnabled(false); }, [&] { image.SetEnabled(true); }},
      {"screen", [&] { world.SetScreenSize({800, 600}); }, [&] { world.SetScreenSize({1280, 720}); }},
  };
  // No frame is stepped between a change and its check, so the signature has to read the current
  // fields. As the cases share one reference, an incomplete undo would also disturb those after
  // it.
  for (const auto& c : cases) {
    c.apply();
    EXPECT_NE(FrameSignature(world), still) << c.change;
    c.undo();
    EXPECT_EQ(FrameSignature(world), still) << c.change << " undone";
  }
}

}  // namespace
}  // namespace engine
