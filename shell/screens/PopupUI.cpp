/*
 * Opens a popup from its template, moves its panel in and out, and runs the chosen action as the
 * popup is destroyed. Closes by button, tap or timer meet in BeginClosing, which sets closing_,
 * starts the slide-out and leaves the destruction to a routine. DestroyImmediate and Dismiss skip
 * the slide and destroy at once. On either path OnDestroy runs onDestroyAction_, so a close picks
 * its action by storing it there.
 */
#include "shell/screens/PopupUI.h"

#include <algorithm>
#include <utility>

#include "engine/core/Device.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "remote_content/localization/LocalizationSetter.h"
#include "shell/screens/PopupTapWatch.h"
#include "shell/screens/ScreenComponents.h"
#include "shell/sound/SoundController.h"

namespace quorrel {

namespace {

double RealNow() { return engine::CurrentDevice().GetClock().RealTime(); }

// A real-time slide of the panel in its parent's space; position = the offset along the screen's
// right axis.
engine::TweenOptions Slide(const engine::GameObject& panel, float distance, engine::EaseType ease) {
  const engine::Vec2 right = panel.Rect().ParentRight() * distance;
  engine::TweenOptions options;
  options.position = engine::Vec3{right.x, right.y, 0};
  options.time = PopupUI::kSlideSeconds;
  options.easetype = ease;
  options.islocal = true;
  // The close is timed in real seconds, so the slide must not stop when game time does.
  options.ignoretimescale = true;
  return options;
}

}  // namespace

std::string PopupUI::TemplatePath(PopupType popup) { return "Prefabs/UI/" + std::string(ToString(popup)); }

PopupUI* PopupUI::ShowUI(PopupType popup) {
  RegisterScreenComponents();
  PopupUI* created = CreateScreen(TemplatePath(popup));
  if (!created) return nullptr;
  created->type_ = popup;
  PopupTapWatch::Watch(engine::CurrentDevice(), *created);
  return created;
}

void PopupUI::Awake() {
  engine::GameObject& root = gameObject();
  root.Rect().Stretch();  // a popup covers the whole canvas
  panel = root.Find("Panel");
  if (panel) {
    if (auto* title = panel->FindDeep("Title")) titleText = title->GetComponent<engine::Text>();
    if (auto* message = panel->FindDeep("Message")) messageText = message->GetComponent<engine::Text>();
    panel->SetActive(false);  // until the slide-in on the first frame
  }
  AddInputBlocker();
  engine::BindButtons(
      root, [this](engine::GameObject& control) { OnButton(control); },
      [](engine::GameObject&) { SoundController::ButtonClick(); });
}

void PopupUI::AddInputBlocker() {
  engine::GameObject& root = gameObject();
  engine::GameObject& blocker = root.GetWorld().Create("InputBlocker", &root);
  blocker.SetSiblingIndex(0);  // under the panel
  blocker.Rect().Stretch();
  auto& image = blocker.AddComponent<engine::Image>();
  // Fully transparent, yet still a raycast target, so it stops presses without being seen.
  image.color = {0, 0, 0, 0};
  image.raycastTarget = true;
}

void PopupUI::Start() {
  // A popup closed before its first frame must not slide in against its own slide-out.
  if (closing_ || !panel) return;
  SoundController::PlaySoundWithSource("SlideIn", "Popup");
  panel->SetActive(true);
  auto options = Slide(*panel, -kSlideDistance, engine::EaseType::EaseOutSine);
  // MoveFrom takes a starting position, not an offset: a panel resting at x = 0 in an unrotated
  // parent starts at -2000 and slides to 0.
  options.position = panel->Rect().LocalPosition() + *options.position;
  (void)engine::Tween::MoveFrom(*panel, std::move(options));
}

PopupUI& PopupUI::SetData(std::string_view title, std::string_view message, Action yesAction, Action noAction) {
  if (!title.empty() && titleText) SetLocalizedText(*titleText, title);
  if (!message.empty() && messageText) SetLocalizedText(*messageText, message);
  // Both actions are replaced on every call, so a later call with texts alone clears them.
  yesAction_ = std::move(yesAction);
  noAction_ = std::move(noAction);
  return *this;
}

PopupUI& PopupUI::SetOnDestroyAction(Action onDestroyAction) {
  onDestroyAction_ = std::move(onDestroyAction);
  return *this;
}

PopupUI& PopupUI::SetNonDestroyable() {
  shouldDestroyOnAnyButton = false;
  return *this;
}

PopupUI& PopupUI::DestroyAfter(double delay) {
  if (closing_ || gameObject().IsDestroyed()) return *this;
  if (!(delay > 0)) {  // NaN too
    BeginClosing();
    return *this;
  }
  const double now = RealNow();
  // With a close due at 13, a request for 11 replaces it, while a request for 15 is dropped.
  if (pendingClose_ && closeAt_ <= now + delay) return *this;
  StopRoutine(pendingClose_);
  closeAt_ = now + delay;
  // With a delay of 3 s asked for at 10, taps close the popup from 10.5 until 13; with 0.3 s the
  // window is empty.
  tapAwayFrom_ = now + kTapAwayAfter;
  pendingClose_ = StartRoutine(CloseAfter(delay));
  return *this;
}

engine::Routine PopupUI::CloseAfter(double delay) {
  co_await engine::WaitForRealSeconds(delay);
  // Cleared first, or BeginClosing would stop the very routine that is calling it.
  pendingClose_ = {};
  BeginClosing();
}

bool PopupUI::OnTapEnded(double now) {
  if (gameObject().IsDestroyed()) return false;
  if (!closing_ && pendingClose_ && now >= tapAwayFrom_ && now < closeAt_) {
    SoundController::ButtonClick();
    DestroyAfter(0);
  }
  // True even when the tap closes nothing, so the watch still consumes it.
  return true;
}

void PopupUI::OnButton(const engine::GameObject& control) {
  if (closing_) return;  // the first close has already chosen what runs
  // A copy, so that an action which calls SetData does not replace the function while it runs.
  Action picked;
  if (control.Name() == "Yes") {
    picked = yesAction_;
  } else if (control.Name() == "No") {
    picked = noAction_;
  } else {
    return;
  }
  if (shouldDestroyOnAnyButton) {
    // Overwrites whatever SetOnDestroyAction stored, even with an empty action when the button has
    // none.
    onDestroyAction_ = std::move(picked);
    DestroyAfter(0);
  } else if (picked) {
    picked();
  }
}

void PopupUI::CloseByBackKey() {
  if (closing_ || gameObject().IsDestroyed()) return;
  const auto pressable = [this](std::string_view name) -> engine::Button* {
    engine::GameObject* control = gameObject().FindDeep(name);
    engine::Button* button = control ? control->GetComponent<engine::Button>() : nullptr;
    return button && button->IsInteractable() ? button : nullptr;
  };
  if (engine::Button* no = pressable("No")) {
    no->Click();
  } else if (engine::Button* yes = pressable("Yes")) {
    yes->Click();
  } else if (pendingClose_) {
    DestroyAfter(0);
  }
}

void PopupUI::BeginClosing() {
  closing_ = true;
  // A timer left running would fire during the slide-out and start a second close.
  if (pendingClose_) StopRoutine(std::exchange(pendingClose_, {}));
  if (panel) (void)engine::Tween::MoveBy(*panel, Slide(*panel, kSlideDistance, engine::EaseType::EaseInSine));
  SoundController::PlaySoundWithSource("SlideOut", "Popup");
  StartRoutine(DestroyWhenSlidOut());
}

engine::Routine PopupUI::DestroyWhenSlidOut() {
  co_await engine::WaitForRealSeconds(kDestroyDelay);
  gameObject().GetWorld().Destroy(&gameObject());
}

void PopupUI::DestroyImmediate() {
  if (gameObject().IsDestroyed()) return;
  if (!closing_) onDestroyAction_ = yesAction_;
  closing_ = true;
  gameObject().GetWorld().DestroyImmediate(&gameObject());
}

void PopupUI::Dismiss() {
  if (gameObject().IsDestroyed()) return;
  if (!gameObject().FindDeep("No")) {
    DestroyImmediate();
    return;
  }
  // onDestroyAction_ is left alone, so a button chosen earlier still has its action run by
  // OnDestroy.
  closing_ = true;
  gameObject().GetWorld().DestroyImmediate(&gameObject());
}

void PopupUI::OnDestroy() {
  BaseUI<PopupUI>::OnDestroy();
  // The member is emptied before the call, so the action cannot run twice even if it reaches this
  // popup again.
  if (Action action = std::exchange(onDestroyAction_, {})) action();
}

}  // namespace quorrel
