/*
 * Finds elements below a root by path and changes one property of each, and takes screens down. A
 * path or component the template lacks is skipped silently, so a missing element shows up only as
 * unchanged content.
 */
#include "economy/rewards/ScreenParts.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/screens/ScreenManager.h"

namespace quorrel {

void SetText(engine::GameObject& root, std::string_view path, const std::string& value) {
  if (engine::GameObject* object = root.Find(path)) {
    if (auto* text = object->GetComponent<engine::Text>()) text->text = value;
  }
}

void SetSprite(engine::GameObject& root, std::string_view path, const std::string& sprite) {
  if (engine::GameObject* object = root.Find(path)) {
    if (auto* image = object->GetComponent<engine::Image>()) image->sprite = sprite;
  }
}

void SetInteractable(engine::GameObject& root, std::string_view path, bool interactable) {
  if (engine::GameObject* object = root.Find(path)) {
    if (auto* button = object->GetComponent<engine::Button>()) button->interactable = interactable;
  }
}

void RemoveScreen(ScreenBase& screen) {
  // Makes a second removal harmless, for instance when a button and a callback both close the same
  // screen.
  if (screen.IsClosed() || screen.gameObject().IsDestroyed()) return;
  // The manager keeps the stack of screens, so it must do the removal when it exists; destroying
  // the object directly is for running without one.
  if (ScreenManager* manager = ScreenManager::Instance()) manager->RemoveScreen(screen);
  else screen.gameObject().GetWorld().Destroy(&screen.gameObject());
}

}  // namespace quorrel
