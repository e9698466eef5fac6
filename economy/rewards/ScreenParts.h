#pragma once
// What the reward screens share for filling their templates' elements by path.
#include <string>
#include <string_view>

namespace engine {
class GameObject;
}

namespace quorrel {

class ScreenBase;

void SetText(engine::GameObject& root, std::string_view path, const std::string& value);
void SetSprite(engine::GameObject& root, std::string_view path, const std::string& sprite);
// The button at path takes taps or not.
void SetInteractable(engine::GameObject& root, std::string_view path, bool interactable);
// Through the screen stack when there is one, else at once; nothing when already closed.
void RemoveScreen(ScreenBase& screen);

}  // namespace quorrel
