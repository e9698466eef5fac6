#include "shell/screens/BackKey.h"

#include "engine/core/Device.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/KeyboardInput.h"
#include "shell/screens/PopupUI.h"
#include "shell/screens/ScreenManager.h"

namespace quorrel {

namespace {

struct BackKeyState {
  engine::Ref<const engine::Component> rootOwner;
  std::function<void()> rootAction;
  bool installed = false;
};

bool IsUp(const ScreenBase* screen) { return screen && !screen->gameObject().IsDestroyed(); }

// Presses the screen's own "Close" control, if it has one that takes taps now.
void PressClose(ScreenBase& screen) {
  engine::GameObject* close = screen.gameObject().FindDeep("Close");
  engine::Button* button = close ? close->GetComponent<engine::Button>() : nullptr;
  if (button && button->IsInteractable()) button->Click();
}

void OnBack(BackKeyState& state) {
  if (PopupUI* popup = PopupUI::Instance(); IsUp(popup)) {
    popup->CloseByBackKey();  // a popup is modal: back goes no further
    return;
  }
  if (ScreenManager* manager = ScreenManager::Instance()) {
    if (ScreenBase* top = manager->TopScreen()) {
      PressClose(*top);
      return;
    }
  }
  if (state.rootOwner && state.rootAction) {
    const auto action = state.rootAction;  // the action may replace itself
    action();
  }
}

}  // namespace

void BackKey::Install(engine::Device& device) {
  BackKeyState& state = device.Static<BackKeyState>();
  if (state.installed) return;
  state.installed = true;
  engine::KeyboardInput& keyboard = engine::KeyboardInput::Install(device);  // delivered before this runs
  // Acts on the key alone, which comes with a frame of its own.
  device.AddFrameSystem(
      engine::Device::Phase::Early,
      [&keyboard, &state] {
        if (keyboard.BackPressedThisFrame()) OnBack(state);
      },
      [](engine::WakeUp&) {});
}

void BackKey::SetRootAction(const engine::Component& owner, std::function<void()> action) {
  BackKeyState& state = engine::CurrentDevice().Static<BackKeyState>();
  state.rootOwner = &owner;
  state.rootAction = std::move(action);
}

}  // namespace quorrel
