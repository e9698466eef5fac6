/*
 * Dresses a store cell from a StoreEntry, switching each named child on only when the entry has
 * content for it, so a cell filled a second time drops its former look. Children the cell lacks
 * are skipped.
 */
#include "collections/stores/StoreCells.h"

#include "engine/animation/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace quorrel {

namespace {
// A Text on the label itself wins over the one on its "Text" child; null when there is neither.
engine::Text* LabelText(engine::GameObject& label) {
  if (auto* text = label.GetComponent<engine::Text>()) return text;
  engine::GameObject* inner = label.Find("Text");
  return inner ? inner->GetComponent<engine::Text>() : nullptr;
}
}  // namespace

void ShowEntryLook(engine::GameObject& cell, const StoreEntry& entry) {
  if (engine::GameObject* picture = cell.Find("Picture")) {
    picture->SetActive(!entry.sprite.empty());
    if (auto* image = picture->GetComponent<engine::Image>()) image->sprite = entry.sprite;
  }
  if (engine::GameObject* holder = cell.Find("Holder")) {
    holder->SetActive(!entry.animation.empty());
    if (!entry.animation.empty()) {
      auto* animation = holder->GetComponent<engine::SkeletonAnimation>();
      if (!animation) animation = &holder->AddComponent<engine::SkeletonAnimation>();
      // Play is called only for a different path, so refreshing a cell does not restart its loop.
      if (animation->AnimationPath() != entry.animation) animation->Play(entry.animation);
    }
  }
  if (engine::GameObject* label = cell.Find("Label")) {
    // Theme cells name the theme over its felt; messages show their text.
    label->SetActive(!entry.text.empty());
    if (engine::Text* text = LabelText(*label)) text->text = entry.text;
  }
}

}  // namespace quorrel
