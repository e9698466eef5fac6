/*
 * Keeps a vector of weak references to screens and opens and closes them in coroutines. AddScreen
 * and the public one-argument RemoveScreen only start a routine; the routine changes the stack and
 * awaits SetVisible, which does the actual showing and hiding. A screen can be destroyed by other
 * code during an await, so references are checked with IsGone and dead entries purged with
 * DropDestroyed before the stack's back is relied on.
 */
#include "shell/screens/ScreenManager.h"

#include <algorithm>

#include "engine/core/Device.h"
#include "shell/screens/BackKey.h"
#include "shell/screens/IAnimatedScreen.h"

namespace quorrel {

void ScreenManager::Awake() {
  RegisterInstance(this);
  BackKey::Install(engine::CurrentDevice());
}

// An object can be marked destroyed while its component is still reachable, so a reference that
// resolves is not proof enough.
bool ScreenManager::IsGone(const engine::Ref<ScreenBase>& screen) {
  const ScreenBase* alive = screen.get();
  return !alive || alive->gameObject().IsDestroyed();
}

void ScreenManager::Destroy(const engine::Ref<ScreenBase>& screen) {
  if (ScreenBase* alive = screen.get()) engine::DeviceWorld().Destroy(&alive->gameObject());
}

void ScreenManager::DropDestroyed() { std::erase_if(screens_, IsGone); }

bool ScreenManager::Contains(const ScreenBase* screen) const {
  return std::any_of(screens_.begin(), screens_.end(), [&](const auto& entry) { return entry.get() == screen; });
}

std::size_t ScreenManager::GetScreensCount() const {
  // Dead entries are skipped rather than purged, as this method may not change the stack.
  return static_cast<std::size_t>(std::count_if(screens_.begin(), screens_.end(), [](const auto& s) { return !IsGone(s); }));
}

ScreenBase* ScreenManager::TopScreen() const {
  for (auto it = screens_.rbegin(); it != screens_.rend(); ++it) {
    if (!IsGone(*it)) return it->get();
  }
  return nullptr;
}

// One handler is kept: a second call replaces both owner and handler.
void ScreenManager::SetOnLastScreenClosed(const engine::Component& owner, std::function<void()> handler) {
  lastClosedOwner_ = &owner;
  onLastScreenClosed_ = std::move(handler);
}

void ScreenManager::AddScreen(ScreenBase& screen) { StartRoutine(ShowAnimatedScreen(&screen)); }

engine::Routine ScreenManager::ShowAnimatedScreen(engine::Ref<ScreenBase> screen) {
  if (IsGone(screen)) co_return;
  DropDestroyed();
  // Read before the push, after which back() would be the new screen. With A stacked and B
  // opening, this is A.
  const engine::Ref<ScreenBase> previous = screens_.empty() ? engine::Ref<ScreenBase>() : screens_.back();
  screens_.push_back(screen);
  if (previous && previous != screen) co_await ShowOrHideScreen(previous, false);
  co_await SetVisible(screen, true);
}

void ScreenManager::RemoveScreen(ScreenBase& screen) { StartRoutine(RemoveScreen(&screen, false)); }

void ScreenManager::Close(ScreenBase& screen) {
  if (ScreenManager* manager = Instance()) {
    manager->RemoveScreen(screen);
  } else {
    screen.gameObject().GetWorld().Destroy(&screen.gameObject());
  }
}

void ScreenManager::RemoveAllScreen() { StartRoutine(RemoveScreen({}, true)); }

engine::Routine ScreenManager::RemoveScreen(engine::Ref<ScreenBase> screen, bool isAll) {
  // The screen given always goes, stacked or not: one closed before it was stacked would
  // otherwise stay on screen, taking input, and never report itself closed.
  co_await SetVisible(screen, false);
  // The hide may have lasted several frames in which the stack changed, so it is read only from
  // here on.
  DropDestroyed();
  if (screens_.empty()) {
    Destroy(screen);
    co_return;
  }
  // Decided before the erase changes back(). With A and B stacked, closing B gives true and A is
  // shown again; closing A gives false and B is left alone.
  const bool wasTop = screen && screens_.back() == screen;
  if (isAll) {
    for (const auto& stacked : screens_) Destroy(stacked);
    screens_.clear();
  } else {
    std::erase(screens_, screen);
  }
  Destroy(screen);
  // A stack that was already empty returned above, so the handler runs only when this call emptied
  // it.
  if (!screens_.empty()) {
    if (wasTop) co_await ShowOrHideLastScreen(true);
  } else if (lastClosedOwner_ && onLastScreenClosed_) {
    auto handler = onLastScreenClosed_;  // the handler may replace itself
    handler();
  }
}

engine::Routine ScreenManager::ShowOrHideScreen(engine::Ref<ScreenBase> screen, bool isShow) {
  DropDestroyed();
  if (screens_.empty() || IsGone(screen)) co_return;
  co_await SetVisible(screen, isShow);
}

engine::Routine ScreenManager::ShowOrHideLastScreen(bool isShow) {
  DropDestroyed();
  if (screens_.empty()) co_return;
  co_await ShowOrHideScreen(screens_.back(), isShow);
}

engine::Routine ScreenManager::SetVisible(engine::Ref<ScreenBase> screen, bool isShow) {
  if (IsGone(screen)) co_return;
  ScreenBase& shown = *screen.get();
  auto* animated = dynamic_cast<IAnimatedScreen*>(&shown);
  if (!animated) {
    shown.gameObject().SetActive(isShow);
    co_return;
  }
  // The object is active for the whole of either animation: activated before the show, deactivated
  // after the hide.
  if (isShow) {
    shown.gameObject().SetActive(true);
    co_await animated->ShowScreen();
  } else {
    co_await animated->HideScreen();
    // The screen may have been destroyed while it was hiding, so the reference is resolved again;
    // `shown` could dangle by now.
    if (ScreenBase* hidden = screen.get(); hidden && !hidden->gameObject().IsDestroyed()) {
      hidden->gameObject().SetActive(false);
    }
  }
}

engine::Routine ScreenManager::FadeScreen(engine::Ref<engine::CanvasGroup> canvasGroup, float from, float to) {
  if (engine::CanvasGroup* group = canvasGroup.get()) {
    group->alpha = from;
  } else {
    co_return;
  }
  const engine::Clock& clock = engine::CurrentDevice().GetClock();
  double elapsed = 0;
  while (true) {
    co_await engine::NextFrame();
    engine::CanvasGroup* group = canvasGroup.get();
    if (!group) co_return;
    elapsed += clock.RealDelta();
    // Summed steps can land a hair below 0.1, and the tolerance then saves an extra frame.
    // Assigning `to` avoids a rounded end value.
    if (elapsed >= kFadeSeconds - 1e-9) {
      group->alpha = to;
      co_return;
    }
    // From 1 to 0 after 0.06 s: 1 + (0 - 1) * 0.6 = 0.4.
    group->alpha = from + (to - from) * static_cast<float>(elapsed / kFadeSeconds);
  }
}

}  // namespace quorrel
