#pragma once
// Short messages and questions. A popup slides its "Panel" in from the left on its first frame,
// runs the action of the pressed "Yes" or "No" button, slides out to the right and is destroyed
// half a second later; its destroy action runs then. All of it runs in real time.
//
//   PopupUI::ShowUI(PopupType::PopupWithOneButton)->SetData("NO INTERNET", "Internet ...");
//   PopupUI::ShowUI(PopupType::PopupTitleOnly)->SetData("PLAY!", "").DestroyAfter(2);
//
// Closing happens once: the first close (a button, a tap-away or the end of DestroyAfter) wins and
// everything after it is ignored, so the action chosen first is the one that runs, exactly once.
// A popup is modal: a transparent blocker under its panel takes every press meant for what lies
// below, and a tap that ends while a popup is up is consumed for the frame.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "shell/screens/BaseUI.h"
#include "common/Enums.h"

namespace quorrel {

class PopupUI : public engine::Cloneable<PopupUI, BaseUI<PopupUI>> {
 public:
  using Action = std::function<void()>;

  static constexpr double kSlideSeconds = 0.3;
  static constexpr float kSlideDistance = 2000;
  static constexpr double kDestroyDelay = 0.5;   // after the slide-out starts
  static constexpr double kTapAwayAfter = 0.5;   // a tap closes a timed popup from then on

  // Creates a popup of that kind under "CanvasUIRoot" and makes it Instance; none if its
  // template is missing (logged).
  static PopupUI* ShowUI(PopupType popup);
  static std::string TemplatePath(PopupType popup);

  // Empty texts leave the template's own; a kind without a message element ignores the message.
  PopupUI& SetData(std::string_view title, std::string_view message, Action yesAction = {}, Action noAction = {});
  PopupUI& SetOnDestroyAction(Action onDestroyAction);
  // Buttons no longer close the popup: their action runs at once and the popup stays.
  PopupUI& SetNonDestroyable();
  // Closes the popup after delay seconds; an earlier close already due is kept. With a delay
  // above 0 a tap anywhere closes it from kTapAwayAfter seconds on.
  PopupUI& DestroyAfter(double delay);
  // Destroys the popup now; its destroy action becomes the yes action unless a close was already
  // chosen.
  void DestroyImmediate();
  // Destroys the popup now because something more urgent must show. A question (a popup with a
  // "No" button) was never answered, so neither of its actions runs; a notice runs its yes action
  // as DestroyImmediate does.
  void Dismiss();

  // The back key's close: presses "No", or "Yes" when that is the only button, as a tap would; a
  // popup that closes by itself closes now. Nothing else closes it (nor anything once closing).
  void CloseByBackKey();

  PopupType Type() const { return type_; }
  bool IsClosing() const { return closing_; }

  // Elements, found by name when the popup is created: "Panel", and "Title" and "Message" in it.
  engine::Text* titleText = nullptr;
  engine::Text* messageText = nullptr;
  engine::GameObject* panel = nullptr;
  bool shouldDestroyOnAnyButton = true;

  PopupUI() = default;
  // A copy carries the configuration only; actions belong to the code that set them.
  PopupUI(const PopupUI& other)
      : engine::Cloneable<PopupUI, BaseUI<PopupUI>>(other), shouldDestroyOnAnyButton(other.shouldDestroyOnAnyButton) {}

  // Called once per frame, before anything else sees the pointer: a tap that ended closes a
  // popup in its tap-away window. True when the popup is still up and so takes the tap.
  bool OnTapEnded(double now);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void AddInputBlocker();
  void OnButton(const engine::GameObject& control);
  void BeginClosing();
  engine::Routine CloseAfter(double delay);
  engine::Routine DestroyWhenSlidOut();

  PopupType type_ = PopupType::Popup;
  Action yesAction_, noAction_, onDestroyAction_;
  bool closing_ = false;
  engine::RoutineId pendingClose_;
  double closeAt_ = 0;       // real time of the pending close
  double tapAwayFrom_ = 0;   // real time from which a tap closes the popup
};

}  // namespace quorrel
