#pragma once
// The stack of open screens, newest on top: opening a screen hides the one below it, closing the
// top screen shows the one below again. One per device, reachable through Instance(); its routines
// run in real time so that a paused game does not hold the screens.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Singleton.h"
#include "engine/ui/CanvasGroup.h"
#include "shell/screens/ScreenBase.h"

namespace quorrel {

class ScreenManager : public engine::Cloneable<ScreenManager>, public engine::DeviceSingleton<ScreenManager> {
 public:
  static constexpr double kFadeSeconds = 0.1;

  // Pushes the screen and shows it (ShowAnimatedScreen), hiding the previous top first.
  void AddScreen(ScreenBase& screen);
  engine::Routine ShowAnimatedScreen(engine::Ref<ScreenBase> screen);
  // Hides and destroys the screen; the one below is shown again if it was the top.
  void RemoveScreen(ScreenBase& screen);
  // Removes the screen through the device's manager, or destroys it at once where there is none.
  static void Close(ScreenBase& screen);
  // Destroys every stacked screen.
  void RemoveAllScreen();
  engine::Routine RemoveScreen(engine::Ref<ScreenBase> screen, bool isAll);

  // Shows or hides a screen of a non-empty stack: an animated screen runs its own show or hide,
  // any other is simply activated or deactivated.
  engine::Routine ShowOrHideScreen(engine::Ref<ScreenBase> screen, bool isShow);
  engine::Routine ShowOrHideLastScreen(bool isShow);

  // The group's opacity from `from` to `to`, linearly over kFadeSeconds of real time; ends at `to`
  // (at once if the group is gone).
  static engine::Routine FadeScreen(engine::Ref<engine::CanvasGroup> canvasGroup, float from, float to);

  std::size_t GetScreensCount() const;
  // The newest screen still open, or none.
  ScreenBase* TopScreen() const;

  // Runs when the last stacked screen has been closed, while `owner` (the main menu) exists.
  void SetOnLastScreenClosed(const engine::Component& owner, std::function<void()> handler);

 protected:
  void Awake() override;
  void OnDestroy() override { ClearInstance(this); }

 private:
  static bool IsGone(const engine::Ref<ScreenBase>& screen);
  static void Destroy(const engine::Ref<ScreenBase>& screen);
  static engine::Routine SetVisible(engine::Ref<ScreenBase> screen, bool isShow);
  void DropDestroyed();
  bool Contains(const ScreenBase* screen) const;

  std::vector<engine::Ref<ScreenBase>> screens_;  // last = top
  engine::Ref<const engine::Component> lastClosedOwner_;
  std::function<void()> onLastScreenClosed_;

 public:
  ScreenManager() = default;
  // A copy starts with an empty stack and no handler.
  ScreenManager(const ScreenManager& other) : engine::Cloneable<ScreenManager>(other) {}
};

}  // namespace quorrel
