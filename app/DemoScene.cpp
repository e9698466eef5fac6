/*
 * Builds the placeholder screen under one canvas root: a stretched background, the game's name and
 * a line of card suits. The background is created first, ahead of the texts that belong over it.
 */
#include "app/DemoScene.h"

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace quorrel {

void BuildDemoScene(engine::World& world) {
  auto& root = world.Create("CanvasUIRoot");
  root.AddComponent<engine::Canvas>();

  auto& background = world.Create("Background", &root);
  background.Rect().Stretch();
  background.AddComponent<engine::Image>().color = kTableGreen;

  auto& title = world.Create("Title", &root);
  title.Rect().sizeDelta = {1000, 160};
  title.Rect().anchoredPosition = {0, 40};
  auto& name = title.AddComponent<engine::Text>();
  name.text = "Quorrel";
  name.fontSize = 120;
  name.bold = true;

  auto& suits = world.Create("Suits", &root);
  suits.Rect().sizeDelta = {1000, 80};
  suits.Rect().anchoredPosition = {0, -90};
  auto& line = suits.AddComponent<engine::Text>();
  // The colour tag reddens only the heart and the diamond, and it needs richText to be read as
  // markup.
  line.text = "\u2660 <color=#D22B2B>\u2665 \u2666</color> \u2663";
  line.richText = true;
  line.fontSize = 56;
}

}  // namespace quorrel
