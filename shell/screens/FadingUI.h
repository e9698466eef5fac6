#pragma once
// The usual animated screen: its canvas group fades in when shown and out when hidden, and the
// screen starts fully transparent, so it appears only through the stack.
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "shell/screens/BaseUI.h"
#include "shell/screens/IAnimatedScreen.h"
#include "shell/screens/ScreenManager.h"

namespace quorrel {

template <class T>
class FadingUI : public BaseUI<T>, public IAnimatedScreen {
 public:
  engine::CanvasGroup* canvasGroup = nullptr;

  // Not coroutines themselves: the fade holds only a weak reference, so a screen destroyed while
  // fading leaves nothing dangling.
  engine::Routine ShowScreen() override { return ScreenManager::FadeScreen(canvasGroup, 0, 1); }
  engine::Routine HideScreen() override { return ScreenManager::FadeScreen(canvasGroup, 1, 0); }

 protected:
  FadingUI() = default;
  FadingUI(const FadingUI& other) : BaseUI<T>(other) {}
  void Awake() override {
    engine::GameObject& object = this->gameObject();
    canvasGroup = object.GetComponent<engine::CanvasGroup>();
    if (!canvasGroup) canvasGroup = &object.AddComponent<engine::CanvasGroup>();
    canvasGroup->alpha = 0;
  }
};

}  // namespace quorrel
